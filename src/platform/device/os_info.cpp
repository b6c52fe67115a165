/*
 * Describes the operating system from two sources, an os-release file and uname(). The file's text
 * is split into lines, each checked and unquoted into a map, and ReadOsInfo then fills every field
 * from the map or a fallback. A malformed line costs only its own key, and a missing file leaves
 * the map empty, so neither stops the report.
 */
#include "platform/device/os_info.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

#include "platform/device/system_text.h"

namespace Kiln {
namespace {

bool IsKeyCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// The value part of one assignment; false when its quoting is broken.
bool UnquoteValue(std::string_view raw, std::string& value) {
  value.clear();
  if (raw.empty()) return true;
  const char quote = raw.front();
  if (quote != '"' && quote != '\'') {
    value = raw;
    return true;
  }
  // The size check keeps a lone quote from serving as both the opening and the closing one.
  if (raw.size() < 2 || raw.back() != quote) return false;
  const std::string_view inner = raw.substr(1, raw.size() - 2);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    char c = inner[i];
    if (c == quote) return false;
    // Within double quotes a backslash is dropped and the next character kept as it is, so a\"b
    // becomes a"b. A backslash at the very end has nothing left to escape, and the value is
    // refused.
    if (quote == '"' && c == '\\') {
      if (++i == inner.size()) return false;
      c = inner[i];
    }
    value.push_back(c);
  }
  return true;
}

// An empty value counts as missing, so NAME="" also yields the fallback.
std::string ValueOr(const std::map<std::string, std::string>& values, const std::string& key, const std::string& fallback) {
  auto found = values.find(key);
  return found != values.end() && !found->second.empty() ? found->second : fallback;
}

}  // namespace

std::map<std::string, std::string> ParseOsRelease(std::string_view text) {
  std::map<std::string, std::string> values;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(start, end - start));
    // Moving past the newline happens before any `continue`, so skipped lines cannot stall the
    // loop. For a last line without a newline, start ends up beyond the size and the loop stops.
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == 0 || equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    bool validKey = true;
    for (char c : key) validKey = validKey && IsKeyCharacter(c);
    std::string value;
    // A repeated key takes its last well-formed value; a malformed repeat leaves the earlier one
    // in place.
    if (validKey && UnquoteValue(line.substr(equals + 1), value)) values[std::string(key)] = std::move(value);
  }
  return values;
}

OsInfo ReadOsInfo(const std::vector<std::filesystem::path>& osReleaseFiles) {
  std::map<std::string, std::string> release;
  for (const std::filesystem::path& file : osReleaseFiles) {
    std::ifstream in(file);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    release = ParseOsRelease(text.str());
    // The first file that opens decides, even if it holds no usable line; files are not merged.
    break;
  }
  OsInfo info;
  utsname system{};
  const bool hasUname = uname(&system) == 0;
  info.kernelName = hasUname && system.sysname[0] ? system.sysname : kUnknown;
  info.kernelRelease = hasUname && system.release[0] ? system.release : kUnknown;
  // The order matters: name falls back to kernelName, and prettyName to the name just set.
  info.name = ValueOr(release, "NAME", info.kernelName);
  info.prettyName = ValueOr(release, "PRETTY_NAME", info.name);
  info.version = ValueOr(release, "VERSION_ID", info.kernelRelease);
  return info;
}

}  // namespace Kiln
