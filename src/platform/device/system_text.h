#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Kiln {

// What the device reports where a system source has no value.
inline constexpr const char* kUnknown = "unknown";

// `text` without leading and trailing white space.
std::string_view Trim(std::string_view text);

// The first line of a small system file without surrounding white space; empty when unreadable.
std::string ReadSystemText(const std::filesystem::path& file);

}  // namespace Kiln
