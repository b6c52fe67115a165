#pragma once

#include <functional>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "platform/core/notifier.h"
#include "platform/core/subscription.h"
#include "platform/di/type_name.h"

namespace Kiln {

class SignalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Signals are small records declared on a bus before use. Subscribers are called synchronously
// in subscription order. A bus may have a parent: signals it does not declare are looked up
// there, so a scene's bus reaches the application's signals. A subscriber stays while the
// Subscription it was given lives; it may outlive the bus.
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
  Subscription Subscribe(std::function<void(const S&)> handler) {
    Declared& declared = Require(std::type_index(typeid(S)), TypeName<S>());
    return declared.subscribers.Subscribe([handler = std::move(handler)](const void* s) {
      handler(*static_cast<const S*>(s));
    });
  }

  // Subscribers added during the fire wait for the next one; removed ones are skipped.
  template <class S>
  void Fire(const S& signal = S{}) {
    Declared& declared = Require(std::type_index(typeid(S)), TypeName<S>());
    if (declared.subscribers.Count() == 0) {
      if (declared.optionalSubscriber) return;
      throw SignalError("signal " + TypeName<S>() + " fired with no subscriber");
    }
    declared.subscribers.Notify(&signal);
  }

  template <class S>
  size_t SubscriberCount() const {
    const Declared* declared = Find(std::type_index(typeid(S)));
    return declared ? declared->subscribers.Count() : 0;
  }

 private:
  struct Declared {
    bool optionalSubscriber = false;
    Notifier<const void*> subscribers;
  };
  const Declared* Find(std::type_index type) const;
  Declared& Require(std::type_index type, const std::string& name);

  SignalBus* _parent;
  std::unordered_map<std::type_index, Declared> _signals;
};

}  // namespace Kiln
