#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/di/type_name.h"

namespace Kiln {

class SignalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using SubscriptionId = uint64_t;

// Signals are small records declared on a bus before use. Subscribers are called synchronously
// in subscription order. A bus may have a parent: signals it does not declare are looked up
// there, so a scene's bus reaches the application's signals.
class SignalBus {
 public:
  explicit SignalBus(SignalBus* parent = nullptr) : _parent(parent) {}
  SignalBus(const SignalBus&) = delete;
  SignalBus& operator=(const SignalBus&) = delete;

  // `optionalSubscriber`: firing it while nobody listens is not an error.
  template <class S>
  void DeclareSignal(bool optionalSubscriber = false) {
    auto& declared = _signals[std::type_index(typeid(S))];
    declared.optionalSubscriber = optionalSubscriber;
  }

  template <class S>
  bool IsDeclared() const {
    return Find(std::type_index(typeid(S))) != nullptr;
  }

  template <class S>
  SubscriptionId Subscribe(std::function<void(const S&)> handler) {
    Declared& declared = Require(std::type_index(typeid(S)), TypeName<S>());
    SubscriptionId id = NextId();
    declared.subscribers.emplace(id, [handler = std::move(handler)](const void* s) {
      handler(*static_cast<const S*>(s));
    });
    return id;
  }

  // Removing a subscription that is already gone is no error.
  void Unsubscribe(SubscriptionId id);

  template <class S>
  void Fire(const S& signal = S{}) {
    Declared& declared = Require(std::type_index(typeid(S)), TypeName<S>());
    if (declared.subscribers.empty()) {
      if (declared.optionalSubscriber) return;
      throw SignalError("signal " + TypeName<S>() + " fired with no subscriber");
    }
    // Subscribers added during the fire wait for the next one; removed ones are skipped.
    std::vector<SubscriptionId> ids;
    for (auto& entry : declared.subscribers) ids.push_back(entry.first);
    for (SubscriptionId id : ids) {
      auto it = declared.subscribers.find(id);
      if (it == declared.subscribers.end()) continue;
      auto handler = it->second;
      handler(&signal);
    }
  }

  template <class S>
  size_t SubscriberCount() const {
    const Declared* declared = Find(std::type_index(typeid(S)));
    return declared ? declared->subscribers.size() : 0;
  }

 private:
  struct Declared {
    bool optionalSubscriber = false;
    std::map<SubscriptionId, std::function<void(const void*)>> subscribers;
  };
  static SubscriptionId NextId();
  const Declared* Find(std::type_index type) const;
  Declared& Require(std::type_index type, const std::string& name);

  SignalBus* _parent;
  std::unordered_map<std::type_index, Declared> _signals;
};

}  // namespace Kiln
