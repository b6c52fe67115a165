#pragma once

#include <algorithm>
#include <vector>

namespace Kiln {

// The live instances of a component type, in the order they went live. A component adds itself
// when it is enabled on a live object and removes itself when it is disabled or destroyed.
template <class T>
class LiveRegistry {
 public:
  static void Add(T* item) {
    auto& items = Items();
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  }
  static void Remove(T* item) { std::erase(Items(), item); }
  static const std::vector<T*>& All() { return Items(); }

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace Kiln
