#pragma once

#include <algorithm>
#include <vector>

namespace Kiln {

// Makes the most recently created live object of type T the current one. Held as the last
// member of T: the object counts as live from the construction of this member until the end of
// its own destructor's body. Objects may be destroyed in any order; the current one is always
// the newest that is still alive, never a destroyed one.
template <class T>
class CurrentInstance {
 public:
  explicit CurrentInstance(T& self) : _self(&self) { Live().push_back(_self); }
  ~CurrentInstance() { std::erase(Live(), _self); }
  CurrentInstance(const CurrentInstance&) = delete;
  CurrentInstance& operator=(const CurrentInstance&) = delete;

  // The current object, or null when none is alive.
  static T* Get() { return Live().empty() ? nullptr : Live().back(); }
  static bool IsAlive(const T* object) { return std::ranges::find(Live(), object) != Live().end(); }

 private:
  static std::vector<T*>& Live() {
    static std::vector<T*> live;
    return live;
  }
  T* _self;
};

}  // namespace Kiln
