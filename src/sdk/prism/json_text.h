#pragma once

#include <cstddef>
#include <string>

#include "sdk/prism/prism_json.h"

namespace KestrelSdk::Prism {

// The JSON text of `value` indented by two spaces per level, written without recursion at any
// depth: the form of the cached document and of an object's or array's text. Indentation grows
// with the square of the nesting depth, so a value whose indented text would pass
// kMaxIndentedText bytes is written compact instead (the same value, on one line). Texts that are
// not UTF-8 become U+FFFD, or (`replaceInvalidUtf8` false) fail with nlohmann's type_error.
std::string IndentedText(const Json& value, bool replaceInvalidUtf8 = true);
inline constexpr size_t kMaxIndentedText = size_t{16} << 20;

// The text form of a remote value: a string as it is, an integer in decimal digits, a fraction in
// its shortest decimal form, true and false as "True" and "False", null as the empty text, an
// object or array as its IndentedText. Never fails: a value that cannot be printed (a text in it
// is not UTF-8) gives the empty text.
std::string JsonText(const Json& value);

}  // namespace KestrelSdk::Prism
