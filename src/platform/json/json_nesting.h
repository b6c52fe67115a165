#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Kiln {

// Texts that come from outside or from storage nest arrays and objects this many levels at most
// ([] is one level). Printing, copying and comparing a JSON value recurse once per level, so a
// value read without this bound would let its text choose our stack depth.
constexpr int kMaxJsonNesting = 64;

class JsonNestingError : public std::runtime_error {
 public:
  JsonNestingError()
      : std::runtime_error("arrays or objects nested more than " + std::to_string(kMaxJsonNesting) + " levels deep") {}
};

// Whether a value starting at `depth` (the parse callback's depth: 0 for the top level) would
// nest deeper than kMaxJsonNesting.
template <class Event>
bool NestsTooDeep(int depth, Event event) {
  return (event == Event::object_start || event == Event::array_start) && depth >= kMaxJsonNesting;
}

// JsonType::parse(text), which does not recurse itself, refusing with JsonNestingError a value
// nested deeper than kMaxJsonNesting. Syntax errors throw as JsonType::parse throws them.
template <class JsonType>
JsonType ParseNestingBounded(std::string_view text) {
  return JsonType::parse(text, [](int depth, typename JsonType::parse_event_t event, JsonType&) {
    if (NestsTooDeep(depth, event)) throw JsonNestingError();
    return true;
  });
}

}  // namespace Kiln
