#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/vector_math.h"
#include "platform/physics/contact_event.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_layers.h"

class b2World;

namespace Kiln {

class ContactRecorder;

// The 2D physics world over Box2D. The caller steps it with a fixed time step; the same calls in
// the same order give the same results. During Step no caller code runs: contacts and triggers
// are recorded and published when Step returns, so bodies and colliders may be created and
// destroyed while the events are handled. Events caused between steps (a destroyed body's
// contacts ending) are published after the next step, before that step's own.
class PhysicsWorld {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  explicit PhysicsWorld(Vec2 gravity = {0.0f, -9.81f});
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  Vec2 Gravity() const;
  void SetGravity(Vec2 gravity);
  // Resting bodies fall asleep (cost nothing) unless this is switched off.
  void SetSleepingAllowed(bool allowed);
  // Continuous collision keeps fast bodies from passing through thin ones, at a cost that grows
  // with every resting contact; worlds of slow bodies and thick colliders can turn it off.
  void SetContinuousCollision(bool enabled);

  PhysicsLayers& Layers() { return _layers; }
  const PhysicsLayers& Layers() const { return _layers; }

  PhysicsBody& CreateBody(const BodyDef& def = {});
  // Takes the body out of the simulation at once (its contacts end, reported after the next
  // step) and frees it after two more steps, so pending events that name it stay safe to read.
  // Destroying a destroyed body, or one of another world, does nothing.
  void DestroyBody(PhysicsBody& body);

  // Advances by dt seconds (must be positive). Applies buoyancy first, then steps Box2D.
  void Step(float dt);
  // Sum of the steps' dt.
  double Time() const { return _time; }
  // Whether any body that moves is awake: a still world has every moving body asleep.
  bool HasAwakeBodies() const;

  // Events of the last Step; valid until the next one.
  const std::vector<ContactEvent>& Contacts() const { return _contacts; }
  const std::vector<TriggerEvent>& TriggerEvents() const { return _triggers; }

 private:
  friend class Collider;
  friend class PhysicsBody;

  void FreeDestroyed();
  void RefilterAll();
  void ApplyBuoyancy(Collider& area);
  void RegisterBuoyancy(Collider& area);
  void UnregisterBuoyancy(Collider& area);
  void Bury(std::unique_ptr<Collider> collider);

  PhysicsLayers _layers;
  std::uint64_t _appliedLayersRevision = 0;
  std::unique_ptr<ContactRecorder> _recorder;
  std::unique_ptr<b2World> _world;
  std::vector<std::unique_ptr<PhysicsBody>> _bodies;
  std::vector<Collider*> _buoyantAreas;
  // Destroyed since the last step, and destroyed before it: the second group is freed next step.
  std::vector<std::unique_ptr<PhysicsBody>> _dyingBodies, _deadBodies;
  std::vector<std::unique_ptr<Collider>> _dyingColliders, _deadColliders;
  std::vector<ContactEvent> _contacts;
  std::vector<TriggerEvent> _triggers;
  double _time = 0.0;
};

}  // namespace Kiln
