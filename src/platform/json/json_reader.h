#pragma once

#include <string_view>

namespace Kiln {

// Reads JSON text into a value of BasicJson (nlohmann::json or nlohmann::ordered_json) at any
// depth without recursion: the text's nesting sets the size of a heap stack, never the depth of
// calls. (nlohmann's own parser copies an ordered object's members recursively when the object
// grows, so a deep member followed by another overflows the stack.) A member name given twice
// keeps its first place and its last value, as nlohmann's parser does. Throws what
// BasicJson::parse throws: parse_error for text that is not one JSON value, out_of_range for a
// number beyond the range of a double.
template <class BasicJson>
BasicJson ParseJson(std::string_view text);

}  // namespace Kiln
