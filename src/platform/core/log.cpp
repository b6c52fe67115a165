/*
 * Sends log lines at or above the minimum level to the installed sink, or to standard error when
 * there is none. Info, Warning and Error all pass through Write, and Unhandled turns an exception
 * into text, stores it and logs it as an error. The level, sink and stored errors share one
 * LogState.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace Kiln {
namespace {

struct LogState {
  LogLevel minimum = LogLevel::Info;
  Log::Sink sink;
  std::vector<std::string> unhandled;
};

// Built on first use, so logging also works from the initializers of other static objects.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Info(const std::string& message) { Write(LogLevel::Info, message); }
void Log::Warning(const std::string& message) { Write(LogLevel::Warning, message); }
void Log::Error(const std::string& message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, const std::string& message) {
  auto& state = State();
  if (static_cast<int>(level) < static_cast<int>(state.minimum)) return;
  if (state.sink) {
    state.sink(level, message);
    return;
  }
  std::fprintf(stderr, "[%s] %s\n", LevelName(level), message.c_str());
}

std::string Log::Describe(std::exception_ptr error) {
  try {
    // An exception_ptr can only be inspected by rethrowing it. A null pointer skips this and falls
    // through to the final return.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown error";
}

void Log::Unhandled(std::exception_ptr error) {
  std::string text = Describe(error);
  // Stored before it is logged, so the text is kept even if the sink throws.
  State().unhandled.push_back(text);
  Error("Unhandled exception: " + text);
}

const std::vector<std::string>& Log::UnhandledErrors() { return State().unhandled; }
void Log::ClearUnhandledErrors() { State().unhandled.clear(); }

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }
LogLevel Log::MinimumLevel() { return State().minimum; }

// An empty sink sends lines back to standard error.
Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(State().sink);
  State().sink = std::move(sink);
  return previous;
}

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

// The match is exact, so "warning" is accepted and "Warning" is not. On failure `level` is left
// untouched, so a caller can preset a default.
bool Log::ParseLevel(const std::string& text, LogLevel& level) {
  for (LogLevel candidate : {LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
    if (text == LevelName(candidate)) {
      level = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace Kiln
