#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace Kiln {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// The engine's log. Lines go to standard error as "[info] ...", "[warning] ...", "[error] ...".
// A sink can be installed (tests capture lines with it); lines below the minimum level are dropped.
class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Info(const std::string& message);
  static void Warning(const std::string& message);
  static void Error(const std::string& message);
  static void Write(LogLevel level, const std::string& message);

  // The log of unhandled errors: failures of fire-and-forget work end up here.
  static void Unhandled(std::exception_ptr error);
  static const std::vector<std::string>& UnhandledErrors();
  static void ClearUnhandledErrors();
  // Runs `action`; an error it throws goes to the log of unhandled errors instead of the caller,
  // so one faulty hook never stops the ones after it.
  template <class Fn>
  static void Guard(Fn&& action) {
    try {
      action();
    } catch (...) {
      Unhandled(std::current_exception());
    }
  }

  static void SetMinimumLevel(LogLevel level);
  static LogLevel MinimumLevel();
  // Replaces the sink; returns the previous one so it can be restored.
  static Sink SetSink(Sink sink);

  static const char* LevelName(LogLevel level);
  static bool ParseLevel(const std::string& text, LogLevel& level);
  // The message text of an exception pointer ("unknown error" when it is not a std::exception).
  static std::string Describe(std::exception_ptr error);
};

}  // namespace Kiln
