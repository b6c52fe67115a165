#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Kiln {

// What the device says about its operating system.
struct OsInfo {
  // The distribution's name ("Debian GNU/Linux"), or the kernel's where it names none.
  std::string name;
  // The distribution's full name ("Debian GNU/Linux 12 (bookworm)"), or `name`.
  std::string prettyName;
  // The distribution's version ("12"), or the kernel's release where it names none.
  std::string version;
  // The kernel's name and release as uname() reports them ("Linux", "6.1.0-18-amd64").
  std::string kernelName;
  std::string kernelRelease;
};

// The assignments of an os-release file: KEY=VALUE lines, values bare or quoted (single quotes
// literal, double quotes with backslash escapes); comments, blank and malformed lines are skipped.
std::map<std::string, std::string> ParseOsRelease(std::string_view text);

// Reads the first os-release file of `osReleaseFiles` that can be opened, completed from uname().
// Every field has a value; "unknown" stands where neither source has one.
OsInfo ReadOsInfo(const std::vector<std::filesystem::path>& osReleaseFiles);

}  // namespace Kiln
