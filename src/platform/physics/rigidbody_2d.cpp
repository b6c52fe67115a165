/*
 * Keeps body settings in fields and forwards them to a physics body that exists only between
 * OnEnable and OnDisable. Setters store the value first and pass it on if there is a body;
 * OnEnable replays the stored values onto a new one, and OnDisable saves the motion back. Around a
 * step, PullTransform carries transform changes to the body and PushTransform carries body
 * movement to the transform. Two remembered poses tell them which side has moved.
 */
#include "platform/physics/rigidbody_2d.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/game_object.h"

namespace Kiln {
namespace {

void RequireNonNegative(float value, const char* what) {
  // The negated comparison also rejects NaN, which fails every ordering test; infinity needs the
  // separate check.
  if (!(value >= 0.0f) || !std::isfinite(value)) {
    throw std::invalid_argument(std::string("rigidbody ") + what + " must not be negative, got " +
                                std::to_string(value));
  }
}

void RebuildColliders(GameObject& object) {
  for (auto& component : object.Components()) {
    if (auto* collider = dynamic_cast<Collider2D*>(component.get()); collider && collider->IsActiveAndEnabled()) {
      collider->Rebuild();
    }
  }
}

}  // namespace

// Velocities go through the getters, so copying a live component takes its body's current motion
// rather than the stale fields. The body pointer, poses and track index keep their defaults, since
// two components must not share one body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : ComponentOf<Rigidbody2D>(other),
      _bodyType(other._bodyType),
      _mass(other._mass),
      _useAutoMass(other._useAutoMass),
      _gravityScale(other._gravityScale),
      _linearDrag(other._linearDrag),
      _angularDrag(other._angularDrag),
      _velocity(other.Velocity()),
      _angularVelocity(other.AngularVelocity()) {}

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::SetBodyType(BodyType type) {
  _bodyType = type;
  if (_body) _body->SetType(type);
}

float Rigidbody2D::Mass() const {
  if (!_useAutoMass) return _mass;
  return _body ? _body->Mass() : 0.0f;
}

void Rigidbody2D::SetMass(float mass) {
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    throw std::invalid_argument("rigidbody mass must be positive, got " + std::to_string(mass));
  }
  // Stored even under automatic mass, where it waits unused until that mode is switched off.
  _mass = mass;
  if (_body && !_useAutoMass) _body->SetMass(mass);
}

// The set mass survives automatic mode: after SetMass(5), switching automatic on and off again
// gives the body 5 once more.
void Rigidbody2D::SetUseAutoMass(bool useAutoMass) {
  _useAutoMass = useAutoMass;
  if (!_body) return;
  if (useAutoMass) {
    _body->UseAutoMass();
  } else {
    _body->SetMass(_mass);
  }
}

void Rigidbody2D::SetGravityScale(float scale) {
  _gravityScale = scale;
  if (_body) _body->SetGravityScale(scale);
}

void Rigidbody2D::SetLinearDrag(float drag) {
  RequireNonNegative(drag, "linear drag");
  _linearDrag = drag;
  if (_body) _body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  RequireNonNegative(drag, "angular drag");
  _angularDrag = drag;
  if (_body) _body->SetAngularDamping(drag);
}

Vec2 Rigidbody2D::Velocity() const { return _body ? _body->Velocity() : _velocity; }

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  _velocity = velocity;
  if (_body) _body->SetVelocity(velocity);
}

float Rigidbody2D::AngularVelocity() const { return _body ? _body->AngularVelocity() : _angularVelocity; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  _angularVelocity = degreesPerSecond;
  if (_body) _body->SetAngularVelocity(degreesPerSecond);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
  if (_body) _body->AddImpulse(impulse);
}

void Rigidbody2D::AddForce(Vec2 force) {
  if (_body) _body->AddForce(force);
}

Vec2 Rigidbody2D::Position() const { return _body ? _body->Position() : GetTransform().Position().XY(); }

float Rigidbody2D::Rotation() const { return _body ? _body->Angle() : GetTransform().Rotation(); }

void Rigidbody2D::OnEnable() {
  PhysicsSystem& system = PhysicsSystem::Current();
  Pose pose = TransformPose();
  _body = &system.World().CreateBody(
      {.type = _bodyType, .position = pose.position, .angle = pose.rotation, .userData = this});
  ApplySettings();
  // Equal starting poses mean neither transform sync acts until one side really moves.
  _bodyPose = _transformPose = pose;
  system.Track(*this);
  RebuildColliders(Owner());
}

void Rigidbody2D::OnDisable() {
  if (!_body) return;
  // Keep what the body was doing, for a later enable and for copies.
  _velocity = _body->Velocity();
  _angularVelocity = _body->AngularVelocity();
  PhysicsSystem& system = PhysicsSystem::Current();
  system.Untrack(*this);
  PhysicsBody* body = _body;
  // Cleared before the rebuild so that Body() already gives nullptr there; the local pointer keeps
  // the body reachable for DestroyBody.
  _body = nullptr;
  // The object's colliders leave the body first; while the object stays live they take bodies
  // of their own.
  RebuildColliders(Owner());
  system.World().DestroyBody(*body);
}

// Needs an existing body.
void Rigidbody2D::ApplySettings() {
  _body->SetGravityScale(_gravityScale);
  _body->SetLinearDamping(_linearDrag);
  _body->SetAngularDamping(_angularDrag);
  _body->SetVelocity(_velocity);
  _body->SetAngularVelocity(_angularVelocity);
  if (!_useAutoMass) _body->SetMass(_mass);
}

Rigidbody2D::Pose Rigidbody2D::TransformPose() const {
  const Transform& transform = GetTransform();
  return {transform.Position().XY(), transform.Rotation()};
}

// Position and rotation travel together: if the last read-back was (0, 5) at 30 degrees and code
// moves the transform to (3, 5), the body is set to (3, 5) and 30 degrees.
void Rigidbody2D::PullTransform() {
  Pose pose = TransformPose();
  if (pose == _transformPose) return;
  _body->SetTransform(pose.position, pose.rotation);
  _bodyPose = _transformPose = pose;
}

void Rigidbody2D::PushTransform() {
  if (_bodyType == BodyType::Static) return;
  Pose pose{_body->Position(), _body->Angle()};
  // An unmoved body leaves the transform unwritten.
  if (pose == _bodyPose) return;
  _bodyPose = pose;
  Transform& transform = GetTransform();
  // The body is planar, so the transform's own z is carried over.
  transform.SetPosition({pose.position, transform.Position().z});
  transform.SetRotation(pose.rotation);
  // What the transform reads back, so that only a move by code differs at the next step.
  _transformPose = TransformPose();
}

}  // namespace Kiln
