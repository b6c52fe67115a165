#pragma once

#include <cstdint>
#include <memory>

#include "platform/scene/lifetime_token.h"

namespace Kiln {

class Container;
class GameObject;
class Transform;
class CloneMap;
class Collider2D;
struct Collision2D;

// Behaviour attached to a scene object. The engine calls the hooks: Awake once when the object
// first becomes live (in a loaded scene and active), OnEnable/OnDisable as it goes live or not,
// Start before its first Update, Update every frame, LateUpdate after every frame, FixedUpdate
// every physics step, the contact and trigger hooks after physics steps, OnDestroy when the
// object is destroyed. Construct is the injection step, run before Awake.
class Component {
 public:
  // The repeating hooks. A component that does not override one is found out the first time it
  // is called (the empty base marks it) and is passed over from then on.
  enum Hook : std::uint8_t {
    kFixedUpdateHook = 1 << 0,
    kUpdateHook = 1 << 1,
    kLateUpdateHook = 1 << 2,
    kCollisionEnterHook = 1 << 3,
    kCollisionExitHook = 1 << 4,
    kTriggerEnterHook = 1 << 5,
    kTriggerExitHook = 1 << 6,
  };

  Component() = default;
  Component(const Component& other) : _enabled(other._enabled) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& Owner() const { return *_owner; }
  Transform& GetTransform() const;

  bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled and on a live object: the hooks are being called.
  bool IsActiveAndEnabled() const { return _live; }
  // Expires when this component is deleted: whatever may outlive it (a tween, a listener, a
  // deferred callback) watches it.
  const LifetimeToken& Lifetime() const { return _lifetime; }

  virtual void Construct(Container&) {}
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() { _emptyHooks |= kUpdateHook; }
  virtual void LateUpdate() { _emptyHooks |= kLateUpdateHook; }
  virtual void FixedUpdate() { _emptyHooks |= kFixedUpdateHook; }
  virtual void OnCollisionEnter2D(const Collision2D&) { _emptyHooks |= kCollisionEnterHook; }
  virtual void OnCollisionExit2D(const Collision2D&) { _emptyHooks |= kCollisionExitHook; }
  virtual void OnTriggerEnter2D(Collider2D&) { _emptyHooks |= kTriggerEnterHook; }
  virtual void OnTriggerExit2D(Collider2D&) { _emptyHooks |= kTriggerExitHook; }
  virtual void OnDestroy() {}
  // False once the hook has been found to be the empty one.
  bool MayHandle(Hook hook) const { return (_emptyHooks & hook) == 0; }

  // Each component knows how to copy itself; references to objects and components inside the
  // copied tree are then mapped to their copies.
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual void RemapReferences(const CloneMap&) {}

 private:
  friend class GameObject;
  friend class SceneManager;
  GameObject* _owner = nullptr;
  bool _enabled = true;
  bool _live = false;
  bool _awoken = false;
  bool _started = false;
  std::uint8_t _emptyHooks = 0;
  LifetimeToken _lifetime;
  bool StartIfNeeded();
};

// Copying for components whose copy constructor does the right thing.
template <class Derived>
class ComponentOf : public Component {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace Kiln
