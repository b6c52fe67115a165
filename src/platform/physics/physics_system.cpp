#include "platform/physics/physics_system.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/physics/buoyancy_effector_2d.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/game_object.h"

namespace Kiln {
namespace {

Collider2D* OwnerOf(Collider* collider) {
  return collider ? static_cast<Collider2D*>(collider->UserData()) : nullptr;
}

// A hook may destroy its own object: the object's other components and the other side still hear
// of that event (the object lives to the end of the frame); later events involving it are not
// delivered to it nor to the objects it touched. Hooks may also add components, so they run on a
// copy of the list of those that may handle the hook. A hook that throws is logged and the others
// still hear of the event.
template <class Fn>
void ForEachLiveComponent(GameObject& object, Component::Hook hook, Fn fn) {
  if (!object.IsLive()) return;
  Component* only = nullptr;
  int handlers = 0;
  for (auto& c : object.Components()) {
    if (!c->MayHandle(hook)) continue;
    only = c.get();
    ++handlers;
  }
  if (handlers == 0) return;
  if (handlers == 1) {
    if (only->IsActiveAndEnabled()) Log::Guard([&] { fn(*only); });
    return;
  }
  std::vector<Component*> snapshot;
  snapshot.reserve(handlers);
  for (auto& c : object.Components()) {
    if (c->MayHandle(hook)) snapshot.push_back(c.get());
  }
  for (Component* c : snapshot) {
    if (c->IsActiveAndEnabled()) Log::Guard([&] { fn(*c); });
  }
}

void DeliverContact(const ContactEvent& event, Collider2D& self, Collider2D& other, bool selfIsA) {
  Collision2D collision;
  collision.collider = &other;
  collision.otherCollider = &self;
  collision.rigidbody = other.AttachedRigidbody();
  collision.otherRigidbody = self.AttachedRigidbody();
  collision.gameObject = &other.Owner();
  if (event.phase == ContactPhase::Begin) {
    // The event's normal points from A to B and its velocity is B's relative to A.
    collision.point = event.point;
    collision.normal = selfIsA ? -event.normal : event.normal;
    collision.relativeVelocity = selfIsA ? event.relativeVelocity : -event.relativeVelocity;
  }
  bool enter = event.phase == ContactPhase::Begin;
  Component::Hook hook = enter ? Component::kCollisionEnterHook : Component::kCollisionExitHook;
  ForEachLiveComponent(self.Owner(), hook, [&](Component& c) {
    if (enter) {
      c.OnCollisionEnter2D(collision);
    } else {
      c.OnCollisionExit2D(collision);
    }
  });
}

// Neither side has been destroyed by an earlier hook.
bool BothStand(const Collider2D& a, const Collider2D& b) {
  return !a.Owner().IsDestroyed() && !b.Owner().IsDestroyed();
}

void DeliverTrigger(bool enter, Collider2D& self, Collider2D& other) {
  Component::Hook hook = enter ? Component::kTriggerEnterHook : Component::kTriggerExitHook;
  ForEachLiveComponent(self.Owner(), hook, [&](Component& c) {
    if (enter) {
      c.OnTriggerEnter2D(other);
    } else {
      c.OnTriggerExit2D(other);
    }
  });
}

}  // namespace

PhysicsSystem::PhysicsSystem(FrameLoop& loop, Vec2 gravity) : _loop(loop), _world(gravity) {
  for (const char* name : kLayerNames) _world.Layers().AddLayer(name);
  _hooks.push_back(loop.AddHook(FrameHooks::kPhysicsStep, [this] {
    if (!_paused) Step(_loop.Time().fixedDeltaTime);
  }));
  _hooks.push_back(loop.AddHook(FrameHooks::kContactDelivery, [this] {
    if (!_paused) DeliverEvents();
  }));
}

PhysicsSystem::~PhysicsSystem() {
  for (auto id : _hooks) _loop.RemoveHook(id);
}

PhysicsSystem& PhysicsSystem::Current() {
  if (!CurrentInstance<PhysicsSystem>::Get()) throw std::logic_error("no physics system is running");
  return *CurrentInstance<PhysicsSystem>::Get();
}

bool PhysicsSystem::HasCurrent() { return CurrentInstance<PhysicsSystem>::Get() != nullptr; }

void PhysicsSystem::Step(float dt) {
  PullTransforms();
  _world.Step(dt);
  PushTransforms();
}

void PhysicsSystem::PullTransforms() {
  for (Rigidbody2D* rigidbody : _rigidbodies) rigidbody->PullTransform();
  // Following may rebuild a shape, which never changes these lists.
  for (Collider2D* collider : _colliders) collider->Follow();
  for (BuoyancyEffector2D* effector : _effectors) effector->Apply();
}

void PhysicsSystem::PushTransforms() {
  for (Rigidbody2D* rigidbody : _rigidbodies) rigidbody->PushTransform();
}

void PhysicsSystem::DeliverEvents() {
  // Hooks may create and destroy bodies, which leaves the world's event lists as they are
  // until the next step.
  for (const ContactEvent& event : _world.Contacts()) {
    Collider2D* a = OwnerOf(event.colliderA);
    Collider2D* b = OwnerOf(event.colliderB);
    if (!a || !b || !BothStand(*a, *b)) continue;
    DeliverContact(event, *a, *b, true);
    // The first side's hooks may have removed the second side's collider.
    if (OwnerOf(event.colliderA) != a || OwnerOf(event.colliderB) != b) continue;
    DeliverContact(event, *b, *a, false);
  }
  for (const TriggerEvent& event : _world.TriggerEvents()) {
    Collider2D* trigger = OwnerOf(event.trigger);
    Collider2D* other = OwnerOf(event.other);
    if (!trigger || !other || !BothStand(*trigger, *other)) continue;
    bool enter = event.phase == ContactPhase::Begin;
    DeliverTrigger(enter, *trigger, *other);
    if (OwnerOf(event.trigger) != trigger || OwnerOf(event.other) != other) continue;
    DeliverTrigger(enter, *other, *trigger);
  }
}

template <class T>
void PhysicsSystem::Add(std::vector<T*>& list, T& item) {
  if (item._trackIndex >= 0) return;
  item._trackIndex = static_cast<int>(list.size());
  list.push_back(&item);
}

template <class T>
void PhysicsSystem::Remove(std::vector<T*>& list, T& item) {
  int index = item._trackIndex;
  if (index < 0) return;
  list[index] = list.back();
  list[index]->_trackIndex = index;
  list.pop_back();
  item._trackIndex = -1;
}

void PhysicsSystem::Track(Rigidbody2D& rigidbody) { Add(_rigidbodies, rigidbody); }
void PhysicsSystem::Untrack(Rigidbody2D& rigidbody) { Remove(_rigidbodies, rigidbody); }
void PhysicsSystem::Track(Collider2D& collider) { Add(_colliders, collider); }
void PhysicsSystem::Untrack(Collider2D& collider) { Remove(_colliders, collider); }
void PhysicsSystem::Track(BuoyancyEffector2D& effector) { Add(_effectors, effector); }
void PhysicsSystem::Untrack(BuoyancyEffector2D& effector) { Remove(_effectors, effector); }

}  // namespace Kiln
