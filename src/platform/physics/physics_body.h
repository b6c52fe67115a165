#pragma once

#include <memory>
#include <vector>

#include "platform/core/vector_math.h"
#include "platform/physics/collider.h"

class b2Body;

namespace Kiln {

class PhysicsWorld;

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  Vec2 position;
  float angle = 0.0f;  // degrees
  void* userData = nullptr;
};

// A rigid body made by PhysicsWorld::CreateBody. Angles are degrees, angular velocity degrees per
// second. Forces and impulses act only on a dynamic body (a kinematic one ignores them; switch it
// with SetType first). userData is the owner, opaque to the physics layer.
class PhysicsBody {
 public:
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;
  ~PhysicsBody();

  PhysicsWorld& World() const { return *_world; }

  BodyType Type() const;
  // Existing contacts of the body end and begin again at the next step.
  void SetType(BodyType type);

  Vec2 Position() const;
  float Angle() const;
  void SetTransform(Vec2 position, float angleDegrees);

  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  void AddImpulse(Vec2 impulse);
  void AddForce(Vec2 force);
  void AddForceAtPoint(Vec2 force, Vec2 worldPoint);

  // 0 for static and kinematic bodies.
  float Mass() const;
  // Fixes a dynamic body's mass (positive), kept through collider changes and type switches; the
  // rotational inertia scales with it. UseAutoMass goes back to the colliders' densities.
  void SetMass(float mass);
  void UseAutoMass();
  float GravityScale() const;
  void SetGravityScale(float scale);
  float LinearDamping() const;
  void SetLinearDamping(float damping);
  float AngularDamping() const;
  void SetAngularDamping(float damping);

  // A disabled body takes no part in the simulation; its contacts end at once.
  bool Enabled() const;
  void SetEnabled(bool enabled);

  // nullptr once the body is destroyed.
  void* UserData() const { return _userData; }
  void SetUserData(void* userData) { _userData = userData; }

  // Throws std::invalid_argument for a bad size, radius, density, friction or restitution,
  // std::out_of_range for a layer outside 0..31, std::logic_error on a destroyed body.
  Collider& AddCollider(const ColliderDef& def);
  // Ends the collider's contacts (reported after the next step); the object stays readable for
  // pending events. A collider of another body, or of a destroyed one, is ignored.
  void RemoveCollider(Collider& collider);
  const std::vector<std::unique_ptr<Collider>>& Colliders() const { return _colliders; }

  // True after PhysicsWorld::DestroyBody. A destroyed body is only kept for reading the events
  // that still name it.
  bool IsDestroyed() const { return _destroyed; }

 private:
  friend class PhysicsWorld;
  friend class Collider;

  PhysicsBody(PhysicsWorld& world, b2Body* body, void* userData);
  void ApplyMass();

  PhysicsWorld* _world;
  b2Body* _body;
  void* _userData;
  std::vector<std::unique_ptr<Collider>> _colliders;
  float _fixedMass = 0.0f;  // 0: from the colliders
  bool _destroyed = false;
};

}  // namespace Kiln
