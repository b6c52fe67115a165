/*
 * Checks how os-release text becomes a map of names and values, and how os-release files become an
 * OsInfo. ParseOsRelease is tested on strings, ReadOsInfo on files in a temporary folder. Where
 * the files leave something out, the expected value comes from the running kernel through uname.
 */
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <fstream>
#include <map>
#include <string>

#include "platform/device/os_info.h"
#include "support/temp_dir.h"

using namespace Kiln;

TEST(OsInfoTest, ParsesOsReleaseAssignments) {
  struct ParseCase {
    const char* name;
    std::string text;
    std::map<std::string, std::string> expected;
  };
  // In the malformed case the last line ends in a backslash and a quote: the backslash escapes the
  // quote, so the value is never closed and the line is dropped. An empty name and a lower-case
  // name are dropped too.
  const ParseCase cases[] = {
      {"quoted and bare values",
       "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME='Debian GNU/Linux'\nVERSION_ID=12\n",
       {{"PRETTY_NAME", "Debian GNU/Linux 12 (bookworm)"}, {"NAME", "Debian GNU/Linux"}, {"VERSION_ID", "12"}}},
      {"comments, blank lines, surrounding space and a last line without newline",
       "# distribution\n\n   ID=fedora  \r\nVERSION_ID=\"39\"", {{"ID", "fedora"}, {"VERSION_ID", "39"}}},
      {"escapes inside double quotes only",
       R"(NAME="Say \"hi\" \\ \$HOME")" "\n" R"(ID='a\b')", {{"NAME", R"(Say "hi" \ $HOME)"}, {"ID", R"(a\b)"}}},
      {"an equals sign inside a value", "HOME_URL=\"https://example.org/?a=b\"", {{"HOME_URL", "https://example.org/?a=b"}}},
      {"an empty value", "VARIANT=\nVARIANT_ID=\"\"", {{"VARIANT", ""}, {"VARIANT_ID", ""}}},
      {"malformed lines are skipped, the rest is kept",
       "no assignment\n=value\nlower=case\nNAME=\"unterminated\nID=\"mis\"matched\"\nPRETTY_NAME=\"Ok\"\nVERSION_ID=\"trailing\\\"",
       {{"PRETTY_NAME", "Ok"}}},
      {"a later assignment wins", "NAME=first\nNAME=second", {{"NAME", "second"}}},
  };
  for (const ParseCase& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(ParseOsRelease(test.text), test.expected);
  }
}

TEST(OsInfoTest, ReadsTheFirstOsReleaseFileThatExists) {
  TestSupport::TempDir dir;
  std::ofstream(dir / "second") << "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\n";
  std::ofstream(dir / "third") << "NAME=Other\n";
  // The list is in order of preference: "missing" is passed over, "second" is used, and the NAME
  // in "third" must not replace the one already found.
  const OsInfo info = ReadOsInfo({dir / "missing", dir / "second", dir / "third"});
  EXPECT_EQ(info.name, "Debian GNU/Linux");
  EXPECT_EQ(info.prettyName, "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(info.version, "12");
}

TEST(OsInfoTest, WhatTheDistributionDoesNotNameComesFromTheKernel) {
  utsname system{};
  ASSERT_EQ(uname(&system), 0);
  TestSupport::TempDir dir;
  // An empty VERSION_ID counts as not given, so the version falls back to the kernel release.
  // PRETTY_NAME is absent and falls back to NAME before the kernel is considered.
  std::ofstream(dir / "os-release") << "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\n";

  const OsInfo partial = ReadOsInfo({dir / "os-release"});
  EXPECT_EQ(partial.name, "Debian GNU/Linux");
  EXPECT_EQ(partial.prettyName, "Debian GNU/Linux");
  EXPECT_EQ(partial.version, system.release);

  const OsInfo none = ReadOsInfo({dir / "missing"});
  EXPECT_EQ(none.name, system.sysname);
  EXPECT_EQ(none.prettyName, system.sysname);
  EXPECT_EQ(none.version, system.release);
  EXPECT_EQ(none.kernelName, system.sysname);
  EXPECT_EQ(none.kernelRelease, system.release);
}
