/*
 * Walks a JSON document by reference, extending the path at each Member or Array step so that a
 * failed read can say where it happened. The typed reads first check the JSON kind, then convert,
 * then check the range, and report problems through Fail. Elements point into the document rather
 * than owning values; Copy is the way to keep one longer.
 */
#include "sdk/prism/document_element.h"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/json/json_tree.h"
#include "sdk/prism/ascii_text.h"
#include "sdk/prism/document_error.h"
#include "sdk/prism/number_text.h"

namespace KestrelSdk::Prism {
namespace {

std::string KindOf(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a fraction";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "a binary value";
  }
}

// A short form of a refused value for the error message.
std::string Shown(const Json& value) {
  constexpr size_t kMaxShown = 40;
  // An array or object is named by kind only, which keeps the message short and avoids a dump that
  // recurses once per level.
  if (value.is_structured()) return KindOf(value);
  // With the replace handler, invalid UTF-8 in the refused value cannot make dump throw and hide
  // the document error being built.
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > kMaxShown) text = text.substr(0, kMaxShown) + "...";
  return text;
}

}  // namespace

// The root has an empty path, so its errors start with "the document" instead.
void DocumentElement::Fail(const std::string& problem) const {
  throw PrismDocumentError((_path.empty() ? std::string("the document") : _path) + ": " + problem);
}

void DocumentElement::ExpectObject() const {
  if (!_value.is_object()) Fail("expected an object, found " + KindOf(_value));
}

// False, not an error, when this value is no object. A member that holds null counts as present.
bool DocumentElement::HasMember(std::string_view key) const { return _value.is_object() && _value.contains(key); }

DocumentElement DocumentElement::Member(std::string_view key) const {
  ExpectObject();
  // From the root, "remote_config" stays as it is; "parameters" below it becomes
  // "remote_config.parameters".
  std::string path = _path.empty() ? std::string(key) : _path + "." + std::string(key);
  const auto it = _value.find(key);
  // Thrown directly because Fail would name this object, while the message should name the missing
  // member.
  if (it == _value.end()) throw PrismDocumentError(path + ": missing");
  return DocumentElement(*it, std::move(path));
}

// Gathers the number in 64 bits, leaving it empty when it cannot be used, so that one check below
// covers all the sources.
int32_t DocumentElement::Int() const {
  std::optional<int64_t> number;
  if (_value.is_number_unsigned()) {
    // The bound is tested before the conversion to signed: 18446744073709551615 could otherwise
    // turn into -1 and pass the range check below.
    if (_value.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())) number = _value.get<int64_t>();
  } else if (_value.is_number_integer()) {
    number = _value.get<int64_t>();
  } else if (_value.is_string()) {
    // " +12 " gives 12; "12.5" gives nothing, as the whole text must be an integer.
    number = ParseIntegerText(_value.get_ref<const std::string&>());
  } else {
    Fail("expected an integer, found " + KindOf(_value));
  }
  // The text "2147483648" fits in 64 bits but is refused here, being one above the 32-bit maximum.
  if (!number || *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max()) {
    Fail("expected a 32-bit integer, found " + Shown(_value));
  }
  return static_cast<int32_t>(*number);
}

float DocumentElement::Float() const {
  std::optional<double> number;
  if (_value.is_number()) {
    number = _value.get<double>();
  } else if (_value.is_string()) {
    number = ParseNumberText(_value.get_ref<const std::string&>());
  } else {
    Fail("expected a number, found " + KindOf(_value));
  }
  // Finiteness is tested after narrowing to float: 1e39 is a finite double but too large for a
  // float, so it is refused.
  if (!number || !std::isfinite(static_cast<float>(*number))) {
    Fail("expected a finite 32-bit number, found " + Shown(_value));
  }
  return static_cast<float>(*number);
}

bool DocumentElement::Bool() const {
  if (_value.is_boolean()) return _value.get<bool>();
  // JSON numbers are refused here, 0 and 1 included; the texts "0" and "1" fail at the end.
  if (!_value.is_string()) Fail("expected a boolean, found " + KindOf(_value));
  // A text reads as "true" or "false" in any letter case, with white space around it.
  const std::string text = AsciiLowerCase(TrimWhiteSpace(_value.get_ref<const std::string&>()));
  if (text == "true") return true;
  if (text == "false") return false;
  Fail("expected a boolean, found " + Shown(_value));
}

std::string DocumentElement::String() const {
  if (_value.is_null()) return "";
  if (!_value.is_string()) Fail("expected a string, found " + KindOf(_value));
  return _value.get<std::string>();
}

std::vector<DocumentElement> DocumentElement::Array() const {
  if (!_value.is_array()) Fail("expected an array, found " + KindOf(_value));
  std::vector<DocumentElement> items;
  items.reserve(_value.size());
  for (size_t i = 0; i < _value.size(); ++i) {
    // The index goes straight after the path, as in "conditions[2]", so errors in nested members
    // name the exact element.
    items.push_back(DocumentElement(_value[i], _path + "[" + std::to_string(i) + "]"));
  }
  return items;
}

Json DocumentElement::Copy() const { return Kiln::CopyJson(_value); }

}  // namespace KestrelSdk::Prism
