/*
 * Stores listeners in insertion order under increasing handles and calls them from a snapshot of
 * those handles. Plain callables leave the target null, while component listeners carry a pointer,
 * a lifetime watch and an operation. Copying keeps the second kind, still aimed at the original
 * components until RemapReferences redirects them.
 */
#include "platform/ui/ui_event.h"

#include <algorithm>

#include "platform/core/log.h"

namespace Kiln {

// The counter comes along so that new handles cannot collide with copied ones: from entries 1
// (callable) and 2 (component), with 3 next, the copy holds 2 and hands out 3.
UiEvent::UiEvent(const UiEvent& other) : _next(other._next) {
  for (const Entry& entry : other._entries) {
    if (entry.target != nullptr) _entries.push_back(entry);
  }
}

UiEvent& UiEvent::operator=(const UiEvent& other) {
  if (this != &other) {
    UiEvent copy(other);
    _entries = std::move(copy._entries);
    _next = copy._next;
  }
  return *this;
}

ListenerHandle UiEvent::AddListener(std::function<void()> listener) {
  ListenerHandle handle = _next++;
  _entries.push_back({handle, std::move(listener), nullptr, {}, {}});
  return handle;
}

ListenerHandle UiEvent::AddEntry(Component* target, std::function<void(Component*)> operation) {
  ListenerHandle handle = _next++;
  _entries.push_back({handle, {}, target, target->Lifetime().Watch(), std::move(operation)});
  return handle;
}

bool UiEvent::RemoveListener(ListenerHandle handle) {
  return std::erase_if(_entries, [handle](const Entry& e) { return e.handle == handle; }) > 0;
}

void UiEvent::RemoveAllListeners() { _entries.clear(); }

void UiEvent::Invoke() {
  std::vector<ListenerHandle> handles;
  handles.reserve(_entries.size());
  for (const Entry& entry : _entries) handles.push_back(entry.handle);
  for (ListenerHandle handle : handles) {
    // Searched afresh for each handle, since the previous listener may have changed the vector and
    // invalidated its iterators.
    auto it = std::find_if(_entries.begin(), _entries.end(), [handle](const Entry& e) { return e.handle == handle; });
    if (it == _entries.end()) continue;
    // A copy: the listener may remove itself (or everything) while it runs. One that throws is
    // logged and the others still run.
    Entry entry = *it;
    Log::Guard([&] {
      if (entry.target != nullptr) {
        if (!entry.targetAlive.expired()) entry.operation(entry.target);
      } else {
        entry.callable();
      }
    });
  }
}

void UiEvent::RemapReferences(const CloneMap& map) {
  for (Entry& entry : _entries) {
    if (entry.target == nullptr) continue;
    Component* mapped = map.Map(entry.target);
    if (mapped == entry.target) continue;  // outside the copied tree: the same component, still watched
    entry.target = mapped;
    // Target and watch must change together, or the entry would call the copy according to the
    // original's lifetime.
    entry.targetAlive = mapped->Lifetime().Watch();
  }
}

}  // namespace Kiln
