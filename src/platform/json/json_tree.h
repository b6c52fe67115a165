#pragma once

#include <cstddef>

namespace Kiln {

// Operations on whole values (nlohmann::json or nlohmann::ordered_json) that nlohmann does by
// recursion, done with a heap stack so that any depth is safe.

// A deep copy of `value`.
template <class BasicJson>
BasicJson CopyJson(const BasicJson& value);

// How deeply arrays and objects nest in `value`: 0 for a string, number, boolean or null, 1 for
// [] or {"a":1}, 2 for [[]].
template <class BasicJson>
size_t JsonDepth(const BasicJson& value);

}  // namespace Kiln
