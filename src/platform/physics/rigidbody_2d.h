#pragma once

#include "platform/core/vector_math.h"
#include "platform/physics/physics_body.h"
#include "platform/scene/component.h"

namespace Kiln {

// A rigid body for its object. The body exists while the component is live: it is made at the
// object's world position and rotation when the component is enabled on a live object and removed
// when it is disabled or destroyed. The object's colliders join it. A dynamic (or moving
// kinematic) body drives its transform after every step; a transform moved by code moves the
// body before the next step. Settings may be made before the body exists and are kept by copies
// (templates). Unlike Box2D's default the mass is a setting (1 unless set), not the colliders'
// densities, unless SetUseAutoMass(true).
class Rigidbody2D : public ComponentOf<Rigidbody2D> {
 public:
  Rigidbody2D() = default;
  Rigidbody2D(const Rigidbody2D& other);
  ~Rigidbody2D() override;

  BodyType GetBodyType() const { return _bodyType; }
  // Switching to dynamic lets forces and impulses act; contacts begin anew at the next step.
  void SetBodyType(BodyType type);
  bool IsKinematic() const { return _bodyType == BodyType::Kinematic; }

  // The set mass; with automatic mass, the body's (0 before it exists or when not dynamic).
  float Mass() const;
  // Throws std::invalid_argument unless positive.
  void SetMass(float mass);
  bool UseAutoMass() const { return _useAutoMass; }
  void SetUseAutoMass(bool useAutoMass);
  float GravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale);
  float LinearDrag() const { return _linearDrag; }
  void SetLinearDrag(float drag);
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);

  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  // Degrees per second.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // Act only on a dynamic body that exists.
  void AddImpulse(Vec2 impulse);
  void AddForce(Vec2 force);

  // The body's world position and rotation (degrees); the transform's before the body exists.
  Vec2 Position() const;
  float Rotation() const;

  // The physics body while the component is live, else nullptr.
  PhysicsBody* Body() const { return _body; }

  void OnEnable() override;
  void OnDisable() override;

  // Engine internals (PhysicsSystem): a transform moved by code moves the body; a moving body
  // moves its transform.
  void PullTransform();
  void PushTransform();

 private:
  friend class PhysicsSystem;
  struct Pose {
    Vec2 position;
    float rotation = 0.0f;
    bool operator==(const Pose&) const = default;
  };
  void ApplySettings();
  Pose TransformPose() const;

  BodyType _bodyType = BodyType::Dynamic;
  float _mass = 1.0f;
  bool _useAutoMass = false;
  float _gravityScale = 1.0f;
  float _linearDrag = 0.0f;
  float _angularDrag = 0.05f;
  Vec2 _velocity;
  float _angularVelocity = 0.0f;

  // Runtime state, not copied.
  PhysicsBody* _body = nullptr;
  Pose _bodyPose;       // as last set or read
  Pose _transformPose;  // as the transform last read back
  int _trackIndex = -1;
};

}  // namespace Kiln
