#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/clone_map.h"
#include "platform/scene/component.h"

namespace Kiln {

// Identifies one added listener.
using ListenerHandle = uint64_t;

// An event with listeners called in the order they were added. Runtime listeners are plain
// callables and are not copied with their owner; persistent listeners name a component and one of
// its operations, are copied with the owner (a template's wiring) and follow the copy of their
// component; one whose component has been deleted is skipped.
class UiEvent {
 public:
  UiEvent() = default;
  UiEvent(const UiEvent& other);
  UiEvent& operator=(const UiEvent& other);

  ListenerHandle AddListener(std::function<void()> listener);
  template <class T>
  ListenerHandle AddPersistentListener(T& target, void (T::*operation)()) {
    return AddEntry(&target, [operation](Component* c) { (static_cast<T*>(c)->*operation)(); });
  }
  // Removing a listener that is already gone is no error; returns whether one was removed.
  bool RemoveListener(ListenerHandle handle);
  void RemoveAllListeners();
  std::size_t ListenerCount() const { return _entries.size(); }

  // Listeners added while invoking wait for the next invocation; removed ones are skipped. A
  // listener that throws is logged and the others still run.
  void Invoke();
  void RemapReferences(const CloneMap& map);

 private:
  struct Entry {
    ListenerHandle handle;
    std::function<void()> callable;
    Component* target = nullptr;
    std::weak_ptr<const void> targetAlive;
    std::function<void(Component*)> operation;
  };
  ListenerHandle AddEntry(Component* target, std::function<void(Component*)> operation);

  std::vector<Entry> _entries;
  ListenerHandle _next = 1;
};

}  // namespace Kiln
