#pragma once

#include <string>
#include <string_view>

namespace KestrelSdk::Prism {

// Locale-independent text helpers: only ASCII letters change case, and white space is the ASCII
// space, tab, line feed, vertical tab, form feed and carriage return.
std::string AsciiLowerCase(std::string_view text);
std::string_view TrimWhiteSpace(std::string_view text);

}  // namespace KestrelSdk::Prism
