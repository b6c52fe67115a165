#include "sdk/prism/json_text_reader.h"

#include <simdjson.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"

namespace KestrelSdk::Prism {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// A container being filled: its value and where its reading stands.
struct Open {
  Json* target;
  bool isObject;
  simdjson::dom::array::iterator nextElement, endElement;
  simdjson::dom::object::iterator nextMember, endMember;
};

// Sets `target` to the scalar `value`, or to an empty container returned to be filled.
std::optional<Open> Place(element value, Json& target) {
  switch (value.type()) {
    case element_type::ARRAY: {
      simdjson::dom::array array = value.get_array().value_unsafe();
      target = Json::array();
      target.get_ref<Json::array_t&>().reserve(array.size());
      return Open{&target, false, array.begin(), array.end(), {}, {}};
    }
    case element_type::OBJECT: {
      simdjson::dom::object object = value.get_object().value_unsafe();
      target = Json::object();
      target.get_ref<Json::object_t&>().reserve(object.size());
      return Open{&target, true, {}, {}, object.begin(), object.end()};
    }
    case element_type::INT64: {
      const int64_t number = value.get_int64().value_unsafe();
      // Json::parse gives the unsigned kind to every integer written without a minus.
      if (number >= 0) {
        target = static_cast<uint64_t>(number);
      } else {
        target = number;
      }
      break;
    }
    case element_type::UINT64: target = value.get_uint64().value_unsafe(); break;
    case element_type::DOUBLE: target = value.get_double().value_unsafe(); break;
    case element_type::STRING: target = std::string(value.get_string().value_unsafe()); break;
    case element_type::BOOL: target = value.get_bool().value_unsafe(); break;
    case element_type::NULL_VALUE: target = nullptr; break;
  }
  return std::nullopt;
}

// Whether the text may hold the integer -0, which Json::parse keeps as a signed integer and
// simdjson cannot tell from 0. Fractions (-0.5, -0e1) do not count; a match inside a text does,
// harmlessly.
bool MayHoldMinusZero(std::string_view text) {
  for (size_t at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 2)) {
    const char next = at + 2 < text.size() ? text[at + 2] : ' ';
    if (next != '.' && next != 'e' && next != 'E') return true;
  }
  return false;
}

}  // namespace

Json ReadJsonText(std::string_view text) {
  simdjson::dom::parser parser;
  element root;
  if (MayHoldMinusZero(text) || parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) {
    return Kiln::ParseJson<Json>(text);
  }
  Json document;
  std::vector<Open> open;
  if (auto container = Place(root, document)) open.push_back(*container);
  while (!open.empty()) {
    Open& top = open.back();
    std::optional<Open> child;
    if (top.isObject) {
      if (top.nextMember == top.endMember) {
        open.pop_back();
        continue;
      }
      const simdjson::dom::key_value_pair member = *top.nextMember;
      ++top.nextMember;
      // A repeated name keeps its first place and takes the later value, as Json::parse does.
      child = Place(member.value, (*top.target)[std::string(member.key)]);
    } else {
      if (top.nextElement == top.endElement) {
        open.pop_back();
        continue;
      }
      const element value = *top.nextElement;
      ++top.nextElement;
      top.target->push_back(nullptr);
      child = Place(value, top.target->back());
    }
    if (child) open.push_back(*child);
  }
  return document;
}

}  // namespace KestrelSdk::Prism
