#pragma once

#include <vector>

#include "platform/core/current_instance.h"
#include "platform/core/frame_loop.h"
#include "platform/core/vector_math.h"
#include "platform/physics/physics_world.h"

namespace Kiln {

class BuoyancyEffector2D;
class Collider2D;
class Rigidbody2D;

// The physics of the running engine: owns the world and steps it in the loop's fixed steps. At
// FrameHooks::kPhysicsStep it moves the bodies of objects whose transforms were moved by code,
// steps the world by the fixed step and writes the poses of moving bodies back to their
// transforms; at FrameHooks::kContactDelivery it hands the step's contacts and triggers to every
// live component of both objects (an object that is not live gets nothing, nor does a side whose
// collider has been removed since the step; an event involving an object destroyed before it is
// delivered goes to neither side).
class PhysicsSystem {
 public:
  // Named up front, in this order after "Default" (layers 1 to 5).
  static constexpr const char* kLayerNames[] = {"Balls", "Water", "Platforms", "Walls", "UI"};

  explicit PhysicsSystem(FrameLoop& loop, Vec2 gravity = {0.0f, -9.81f});
  ~PhysicsSystem();
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // The system of the running engine (the last one created that is still alive).
  static PhysicsSystem& Current();
  static bool HasCurrent();

  PhysicsWorld& World() { return _world; }
  PhysicsLayers& Layers() { return _world.Layers(); }
  Vec2 Gravity() const { return _world.Gravity(); }
  void SetGravity(Vec2 gravity) { _world.SetGravity(gravity); }
  // Physics time: the sum of the steps taken, in seconds.
  double Time() const { return _world.Time(); }
  // While paused the loop's fixed steps neither step the world nor deliver events: bodies keep
  // their poses and velocities, and physics time stands still.
  void SetPaused(bool paused) { _paused = paused; }
  bool IsPaused() const { return _paused; }

  // One step by dt: transforms moved by code into their bodies, the world's step, the poses of
  // moving bodies back into their transforms. Normally run by the loop.
  void Step(float dt);
  // Calls the contact and trigger hooks for the last step's events. Normally run by the loop.
  void DeliverEvents();

  // Engine internals: the live physics components, kept in step with their transforms.
  void Track(Rigidbody2D& rigidbody);
  void Untrack(Rigidbody2D& rigidbody);
  void Track(Collider2D& collider);
  void Untrack(Collider2D& collider);
  void Track(BuoyancyEffector2D& effector);
  void Untrack(BuoyancyEffector2D& effector);

 private:
  // Swap-remove registries: each tracked component knows its index.
  template <class T>
  static void Add(std::vector<T*>& list, T& item);
  template <class T>
  static void Remove(std::vector<T*>& list, T& item);
  void PullTransforms();
  void PushTransforms();

  FrameLoop& _loop;
  PhysicsWorld _world;
  std::vector<Rigidbody2D*> _rigidbodies;
  std::vector<Collider2D*> _colliders;
  std::vector<BuoyancyEffector2D*> _effectors;
  std::vector<FrameLoop::HookId> _hooks;
  bool _paused = false;
  CurrentInstance<PhysicsSystem> _current{*this};
};

}  // namespace Kiln
