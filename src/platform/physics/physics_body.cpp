/*
 * Wraps a Box2D body, converting vectors and turning degrees into radians and back, and owns the
 * colliders attached to it. A mass fixed by SetMass is remembered, and ApplyMass puts it back
 * after a type switch or a collider change, where Box2D works the mass out anew from the fixtures.
 * Removed colliders pass to the world instead of being freed here. Once the body is marked
 * destroyed, its colliders and enabled state no longer change through these methods.
 */
#include "platform/physics/physics_body.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <stdexcept>

#include "platform/physics/box2d_conversions.h"
#include "platform/physics/physics_world.h"

namespace Kiln {
namespace {

b2BodyType ToB2Type(BodyType type) {
  switch (type) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: break;
  }
  return b2_dynamicBody;
}

}  // namespace

PhysicsBody::PhysicsBody(PhysicsWorld& world, b2Body* body, void* userData)
    : _world(&world), _body(body), _userData(userData) {}

PhysicsBody::~PhysicsBody() = default;

BodyType PhysicsBody::Type() const {
  switch (_body->GetType()) {
    case b2_staticBody: return BodyType::Static;
    case b2_kinematicBody: return BodyType::Kinematic;
    case b2_dynamicBody: break;
  }
  return BodyType::Dynamic;
}

void PhysicsBody::SetType(BodyType type) {
  _body->SetType(ToB2Type(type));  // Box2D recomputes the mass here
  ApplyMass();
}

Vec2 PhysicsBody::Position() const { return FromB2(_body->GetPosition()); }
float PhysicsBody::Angle() const { return _body->GetAngle() * kRadToDeg; }
void PhysicsBody::SetTransform(Vec2 position, float angleDegrees) {
  _body->SetTransform(ToB2(position), angleDegrees * kDegToRad);
}

Vec2 PhysicsBody::Velocity() const { return FromB2(_body->GetLinearVelocity()); }
void PhysicsBody::SetVelocity(Vec2 velocity) { _body->SetLinearVelocity(ToB2(velocity)); }
float PhysicsBody::AngularVelocity() const { return _body->GetAngularVelocity() * kRadToDeg; }
void PhysicsBody::SetAngularVelocity(float degreesPerSecond) {
  _body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void PhysicsBody::AddImpulse(Vec2 impulse) { _body->ApplyLinearImpulseToCenter(ToB2(impulse), true); }
void PhysicsBody::AddForce(Vec2 force) { _body->ApplyForceToCenter(ToB2(force), true); }
void PhysicsBody::AddForceAtPoint(Vec2 force, Vec2 worldPoint) {
  _body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

float PhysicsBody::Mass() const { return _body->GetMass(); }
void PhysicsBody::SetMass(float mass) {
  // Zero is refused as well, because a fixed mass of 0 stands for mass taken from the colliders.
  // On a body that is not dynamic the value is only stored, and takes effect when SetType makes it
  // dynamic.
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    throw std::invalid_argument("body mass must be positive, got " + std::to_string(mass));
  }
  _fixedMass = mass;
  ApplyMass();
}

void PhysicsBody::UseAutoMass() {
  // Cleared so that later ApplyMass calls return early and leave the mass from the densities
  // alone.
  _fixedMass = 0.0f;
  _body->ResetMassData();
}

void PhysicsBody::ApplyMass() {
  if (_fixedMass <= 0.0f || _body->GetType() != b2_dynamicBody) return;
  // Goes back to the mass from the densities first, so that the ratio below is not taken against a
  // mass fixed by an earlier call.
  _body->ResetMassData();
  b2MassData data;
  _body->GetMassData(&data);
  // Box2D's inertia is about the body origin; scale the part about the centre of mass.
  float centerTerm = data.mass * b2Dot(data.center, data.center);
  // Without colliders, or with zero densities only, there is no mass to divide by; ratio 0 then
  // leads to zero inertia.
  float ratio = data.mass > 0.0f ? _fixedMass / data.mass : 0.0f;
  float centralInertia = (data.I - centerTerm) * ratio;
  data.mass = _fixedMass;
  // Moves the scaled inertia back to the body origin. With mass 2, centre (1, 0) and inertia 5,
  // the central part is 5 - 2 = 3; fixing the mass at 4 doubles it to 6, and 6 + 4 * 1 gives 10.
  // Box2D takes the centre term off again and asserts that a positive remainder is left, so
  // without a central part plain 0 is passed.
  data.I = centralInertia > 0.0f ? centralInertia + _fixedMass * b2Dot(data.center, data.center) : 0.0f;
  _body->SetMassData(&data);
}

float PhysicsBody::GravityScale() const { return _body->GetGravityScale(); }
void PhysicsBody::SetGravityScale(float scale) { _body->SetGravityScale(scale); }
float PhysicsBody::LinearDamping() const { return _body->GetLinearDamping(); }
void PhysicsBody::SetLinearDamping(float damping) { _body->SetLinearDamping(damping); }
float PhysicsBody::AngularDamping() const { return _body->GetAngularDamping(); }
void PhysicsBody::SetAngularDamping(float damping) { _body->SetAngularDamping(damping); }

bool PhysicsBody::Enabled() const { return _body->IsEnabled(); }
void PhysicsBody::SetEnabled(bool enabled) {
  // A destroyed body stays disabled until it is freed.
  if (_destroyed) return;
  _body->SetEnabled(enabled);
}

Collider& PhysicsBody::AddCollider(const ColliderDef& def) {
  if (_destroyed) throw std::logic_error("cannot add a collider to a destroyed body");
  _colliders.push_back(std::unique_ptr<Collider>(new Collider(*this, def)));
  ApplyMass();
  return *_colliders.back();
}

void PhysicsBody::RemoveCollider(Collider& collider) {
  if (_destroyed) return;
  auto it = std::find_if(_colliders.begin(), _colliders.end(),
                         [&](const std::unique_ptr<Collider>& c) { return c.get() == &collider; });
  if (it == _colliders.end()) return;
  collider.Detach();
  // Ownership moves to the world before the slot is erased; erasing first would delete the
  // collider while events may still name it.
  _world->Bury(std::move(*it));
  _colliders.erase(it);
  ApplyMass();
}

}  // namespace Kiln
