#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace App {

class CommandLineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The game binary's flags.
struct CommandLine {
  bool help = false;
  std::optional<std::string> dataDir;
  std::optional<std::string> settingsFile;
  bool headless = false;
  // Frames to run before quitting; none: until interrupted.
  std::optional<int64_t> frames;
  uint64_t seed = 1;
  ::Platform::LogLevel logLevel = ::Platform::LogLevel::Info;
  bool realtime = false;
  // Settings given as flags, by member name (see AppSettings::Entries).
  std::map<std::string, std::string> settings;

  // Throws CommandLineError naming the flag that is unknown, lacks its value or has a bad one.
  static CommandLine Parse(const std::vector<std::string>& arguments);
  static std::string Usage();
};

}  // namespace App
