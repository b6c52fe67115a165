#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/core/subscription.h"

namespace Kiln {

// Listeners called synchronously, in subscription order. A listener stays while the
// Subscription it was given lives. One added during a notification waits for the next; one
// removed meanwhile is not called. A listener may destroy the notifier itself.
template <class... Args>
class Notifier {
 public:
  Notifier() = default;
  Notifier(Notifier&&) noexcept = default;
  Notifier& operator=(Notifier&&) noexcept = default;
  // Listeners that a running notification has not reached yet are not called once it is gone.
  ~Notifier() {
    if (_listeners) _listeners->entries.clear();
  }

  Subscription Subscribe(std::function<void(Args...)> listener) {
    uint64_t id = _listeners->nextId++;
    _listeners->entries.emplace(id, std::move(listener));
    return Subscription([weak = std::weak_ptr<Listeners>(_listeners), id] {
      if (auto listeners = weak.lock()) listeners->entries.erase(id);
    });
  }

  void Notify(Args... args) const {
    std::shared_ptr<Listeners> listeners = _listeners;
    const uint64_t end = listeners->nextId;
    for (auto it = listeners->entries.begin(); it != listeners->entries.end() && it->first < end;) {
      const uint64_t id = it->first;
      auto listener = it->second;  // it may remove itself
      listener(args...);
      it = listeners->entries.upper_bound(id);
    }
  }

  size_t Count() const { return _listeners->entries.size(); }

 private:
  struct Listeners {
    uint64_t nextId = 1;
    std::map<uint64_t, std::function<void(Args...)>> entries;
  };
  std::shared_ptr<Listeners> _listeners = std::make_shared<Listeners>();
};

}  // namespace Kiln
