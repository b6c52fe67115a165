#pragma once

#include <cstddef>
#include <vector>

namespace Kiln::JsonDetail {

// Visits every value of `root` in document order with a stack of its own, so the depth of the
// value decides only the size of that stack. For each value it calls
//   visitor.Value(value, key, index, depth)
// where `key` points to the member name (nullptr for array elements and the root), `index` is
// the position in the enclosing container and `depth` the number of enclosing containers; after
// the last child of a non-empty array or object it calls visitor.End(container, depth).
template <class BasicJson, class Visitor>
void WalkJson(const BasicJson& root, Visitor& visitor) {
  using Key = typename BasicJson::object_t::key_type;
  struct Frame {
    const BasicJson* container;
    typename BasicJson::const_iterator next;
    size_t index;
  };
  std::vector<Frame> path;
  auto visit = [&](const BasicJson& value, const Key* key, size_t index) {
    visitor.Value(value, key, index, path.size());
    if (value.is_structured() && !value.empty()) path.push_back({&value, value.cbegin(), 0});
  };
  visit(root, nullptr, 0);
  while (!path.empty()) {
    Frame& frame = path.back();
    if (frame.next == frame.container->cend()) {
      const BasicJson& container = *frame.container;
      path.pop_back();
      visitor.End(container, path.size());
      continue;
    }
    const auto it = frame.next++;
    const size_t index = frame.index++;
    visit(it.value(), frame.container->is_object() ? &it.key() : nullptr, index);
  }
}

}  // namespace Kiln::JsonDetail
