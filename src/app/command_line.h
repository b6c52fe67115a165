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
  // Absent: drawn from entropy at start-up (and logged).
  std::optional<uint64_t> seed;
  Kiln::LogLevel logLevel = Kiln::LogLevel::Info;
  bool realtime = false;
  // Starts this level (zero-based index) at once instead of waiting in the bootstrap scene.
  std::optional<int32_t> level;
  // A scripted input file played from the first frame.
  std::optional<std::string> inputFile;
  // PNG screenshots: the file and the frame after which it is taken (none: the last frame).
  struct Screenshot {
    std::string file;
    std::optional<int64_t> frame;
  };
  std::vector<Screenshot> screenshots;
  // Developer-menu commands run once advertising and offers have started ("rewarded", "offer ID").
  std::vector<std::string> developerCommands;
  // Settings given as flags, by member name (see AppSettings::Entries).
  std::map<std::string, std::string> settings;

  // Throws CommandLineError naming the flag that is unknown, lacks its value or has a bad one.
  static CommandLine Parse(const std::vector<std::string>& arguments);
  static std::string Usage();
};

}  // namespace App
