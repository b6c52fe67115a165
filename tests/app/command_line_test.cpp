/*
 * Checks how a list of argument strings becomes a CommandLine. One test passes many flags in a
 * single call and reads each result back; the other feeds one bad list at a time and compares the
 * whole text of the CommandLineError that Parse throws.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

using App::CommandLine;
using App::CommandLineError;

TEST(CommandLineTest, ReadsEveryFlag) {
  CommandLine line = CommandLine::Parse({"--headless", "--frames", "120", "--data-dir", "/tmp/d", "--settings", "s.json",
                                         "--seed", "7", "--log-level", "warning", "--realtime", "--probe-url", "http://x",
                                         "--quit-drain-seconds", "0.5"});
  EXPECT_TRUE(line.headless);
  EXPECT_TRUE(line.realtime);
  EXPECT_EQ(line.frames, 120);
  EXPECT_EQ(line.dataDir, "/tmp/d");
  EXPECT_EQ(line.settingsFile, "s.json");
  EXPECT_EQ(line.seed, 7u);
  EXPECT_EQ(line.logLevel, Kiln::LogLevel::Warning);
  // Flags that override application settings are kept as text under the setting's member name, so
  // "0.5" is still a string here, although Parse already refuses "-1" for the same flag.
  EXPECT_EQ(line.settings.at("probeUrl"), "http://x");
  EXPECT_EQ(line.settings.at("quitDrainSeconds"), "0.5");
  // Without the flag the optional stays empty, which keeps "not given" apart from an explicit 0.
  EXPECT_FALSE(CommandLine::Parse({}).frames.has_value());
  EXPECT_FALSE(CommandLine::Parse({}).seed.has_value());  // drawn at start-up
}

TEST(CommandLineTest, BadFlagsNameTheProblem) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  std::vector<Case> cases = {
      {{"--bogus"}, "unknown flag \"--bogus\" (see --help)"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "-3"}, "--frames expects a whole number of at least 0, got \"-3\""},
      {{"--frames", "12x"}, "--frames expects a whole number of at least 0, got \"12x\""},
      {{"--log-level", "debug"}, "--log-level expects info, warning or error, got \"debug\""},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--quit-drain-seconds", "-1"}, "--quit-drain-seconds expects a number of seconds of at least 0, got \"-1\""},
  };
  for (const Case& c : cases) {
    try {
      CommandLine::Parse(c.arguments);
      // Reached only when Parse returns normally, so a missing exception fails the test instead of
      // passing unnoticed.
      ADD_FAILURE() << "accepted " << c.arguments[0];
    } catch (const CommandLineError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}
