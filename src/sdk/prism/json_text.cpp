/*
 * Prints Json values as text, trying the indented form first and the compact one when that grows
 * too long.
 */
#include "sdk/prism/json_text.h"

#include <stdexcept>

#include "platform/json/json_writer.h"

namespace KestrelSdk::Prism {

std::string IndentedText(const Json& value, bool replaceInvalidUtf8) {
  try {
    return Kiln::WriteJson(value, {.indent = 2, .maxSize = kMaxIndentedText, .replaceInvalidUtf8 = replaceInvalidUtf8});
  } catch (const std::length_error&) {
    // The retry drops both the indent and the size limit; other exceptions pass to the caller.
    return Kiln::WriteJson(value, {.replaceInvalidUtf8 = replaceInvalidUtf8});
  }
}

std::string JsonText(const Json& value) {
  try {
    switch (value.type()) {
      case Json::value_t::string: return value.get<std::string>();
      case Json::value_t::boolean: return value.get<bool>() ? "True" : "False";
      case Json::value_t::null: return "";
      case Json::value_t::object:
      // Invalid UTF-8 must throw here, so that the catch below gives an empty text instead of an
      // altered one.
      case Json::value_t::array: return IndentedText(value, false);
      default: return value.dump();
    }
  } catch (const std::exception&) {
    return "";
  }
}

}  // namespace KestrelSdk::Prism
