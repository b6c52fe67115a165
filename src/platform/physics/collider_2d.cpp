/*
 * Turns a component's settings and its object's transform into a shape on a physics body, and
 * keeps the two in step. Enabling builds the shape and then registers with the physics system;
 * disabling undoes both in reverse. The setters store a value and go through Rebuild, which drops
 * a live shape and makes a new one. Follow compares the transform and layer with the values
 * remembered from the last build or sync and acts only on a difference. The body is either the
 * rigidbody's or one that this component creates and must destroy.
 */
#include "platform/physics/collider_2d.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/physics/buoyancy_effector_2d.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/game_object.h"

namespace Kiln {
namespace {

// NaN and infinity throw as a negative value does; zero passes. The setters call this before
// storing, so a refused value leaves the old setting and shape in place.
void RequireNonNegative(float value, const char* what) {
  if (!(value >= 0.0f) || !std::isfinite(value)) {
    throw std::invalid_argument(std::string("collider ") + what + " must not be negative, got " +
                                std::to_string(value));
  }
}

// Drops mirroring: (-2, 1) gives (2, 1), so flipping an object does not count as a scale change in
// Follow.
Vec2 WorldScale(const Transform& transform) {
  Vec2 scale = transform.LossyScale();
  return {std::fabs(scale.x), std::fabs(scale.y)};
}

}  // namespace

Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      _isTrigger(other._isTrigger),
      _friction(other._friction),
      _bounciness(other._bounciness),
      _density(other._density),
      _offset(other._offset) {}

Collider2D::~Collider2D() = default;

void Collider2D::SetTrigger(bool isTrigger) {
  _isTrigger = isTrigger;
  Rebuild();
}

void Collider2D::SetFriction(float friction) {
  RequireNonNegative(friction, "friction");
  _friction = friction;
  Rebuild();
}

void Collider2D::SetBounciness(float bounciness) {
  RequireNonNegative(bounciness, "bounciness");
  _bounciness = bounciness;
  Rebuild();
}

void Collider2D::SetDensity(float density) {
  RequireNonNegative(density, "density");
  _density = density;
  Rebuild();
}

void Collider2D::SetOffset(Vec2 offset) {
  _offset = offset;
  Rebuild();
}

Kiln::Bounds Collider2D::Bounds() const {
  const Transform& transform = GetTransform();
  Vec2 position = transform.Position().XY();
  // From the transform rather than the body, so that a move by code shows before the next step.
  if (!_shape) return {position, position};
  return _shape->BoundsAt(position, transform.Rotation());
}

void Collider2D::OnEnable() {
  Build();
  PhysicsSystem::Current().Track(*this);
}

void Collider2D::OnDisable() {
  PhysicsSystem::Current().Untrack(*this);
  Remove();
}

// Reads the remembered scale and layer, so Build must set both before calling this.
ColliderDef Collider2D::MakeDef() const {
  ColliderDef def = ShapeDef(_builtScale);
  def.isTrigger = _isTrigger;
  def.friction = _friction;
  def.restitution = _bounciness;
  def.density = _density;
  def.layer = _builtLayer;
  return def;
}

void Collider2D::Build() {
  if (_shape) return;
  PhysicsWorld& world = PhysicsSystem::Current().World();
  Rigidbody2D* rigidbody = Owner().GetComponent<Rigidbody2D>();
  // A rigidbody that has no body yet counts as none, and the collider falls back to a static body
  // of its own.
  if (rigidbody && !rigidbody->Body()) rigidbody = nullptr;
  const Transform& transform = GetTransform();
  PhysicsBody* body = nullptr;
  if (rigidbody) {
    if (_ownBody) world.DestroyBody(*_ownBody);
    _ownBody = nullptr;
    body = rigidbody->Body();
  } else {
    // An own body that outlived DropShape is reused with its old pose; Follow moves it if the
    // transform has changed since the last sync.
    if (!_ownBody) {
      _syncedPosition = transform.Position().XY();
      _syncedRotation = transform.Rotation();
      _ownBody = &world.CreateBody(
          {.type = BodyType::Static, .position = _syncedPosition, .angle = _syncedRotation, .userData = this});
    }
    body = _ownBody;
  }
  _rigidbody = rigidbody;
  _builtScale = WorldScale(transform);
  _builtLayer = Owner().Layer();
  _shape = &body->AddCollider(MakeDef());
  // Event delivery finds this component through the shape's user data.
  _shape->SetUserData(this);
  if (auto* effector = Owner().GetComponent<BuoyancyEffector2D>(); effector && effector->IsActiveAndEnabled()) {
    effector->Attach();
  }
}

// Clearing the user data makes events still naming the old shape resolve to no component, so they
// are skipped. The own body stays, for Build to reuse or destroy.
void Collider2D::DropShape() {
  if (!_shape) return;
  if (auto* effector = Owner().GetComponent<BuoyancyEffector2D>()) effector->Detach(*this);
  _shape->SetUserData(nullptr);
  _shape->Body().RemoveCollider(*_shape);
  _shape = nullptr;
  _rigidbody = nullptr;
}

void Collider2D::Remove() {
  DropShape();
  if (_ownBody) PhysicsSystem::Current().World().DestroyBody(*_ownBody);
  _ownBody = nullptr;
}

void Collider2D::Rebuild() {
  // Both are tested because an own body is left without a shape when AddCollider throws in Build;
  // a later valid setting can then try again.
  if (!_shape && !_ownBody) return;  // not live: the settings apply when it goes live
  DropShape();
  if (IsActiveAndEnabled() && Owner().IsLive()) {
    Build();
  } else {
    Remove();
  }
}

void Collider2D::Follow() {
  if (!_shape) return;
  const Transform& transform = GetTransform();
  // The scale is baked into the shape and needs a rebuild, which picks up the layer too; a layer
  // change alone keeps the shape.
  if (WorldScale(transform) != _builtScale) {
    Rebuild();
  } else if (Owner().Layer() != _builtLayer) {
    _builtLayer = Owner().Layer();
    _shape->SetLayer(_builtLayer);
  }
  // Tested after the possible rebuild, which may have given up the own body for the rigidbody's.
  if (!_ownBody) return;
  Vec2 position = transform.Position().XY();
  float rotation = transform.Rotation();
  if (position == _syncedPosition && rotation == _syncedRotation) return;
  _syncedPosition = position;
  _syncedRotation = rotation;
  _ownBody->SetTransform(position, rotation);
}

}  // namespace Kiln
