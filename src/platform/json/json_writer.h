#pragma once

#include <cstddef>
#include <string>

namespace Kiln {

struct JsonWriteOptions {
  // -1: the compact form; 0 or more: one member or element a line, indented by that many spaces
  // per level (a size that grows with the square of the depth).
  int indent = -1;
  // Past this many bytes the writer stops with std::length_error.
  size_t maxSize = std::string::npos;
  // Texts that are not UTF-8: U+FFFD in their place, or (false) nlohmann's type_error.
  bool replaceInvalidUtf8 = true;
};

// The JSON text of `value` (nlohmann::json or nlohmann::ordered_json), written without
// recursion at any depth: the same text as value.dump(indent) with the chosen handling of
// invalid UTF-8.
template <class BasicJson>
std::string WriteJson(const BasicJson& value, JsonWriteOptions options = {});

}  // namespace Kiln
