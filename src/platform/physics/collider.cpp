/*
 * Ties one shape definition to one Box2D fixture on a body. The constructor validates the
 * definition and creates the fixture; Detach destroys the fixture but leaves the object and its
 * definition readable. Bounds come from the stored definition, not the fixture, so they can be
 * computed for a pose the body does not have. Buoyancy settings are owned here, while the world is
 * told when they appear and go.
 */
#include "platform/physics/collider.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/physics/box2d_conversions.h"
#include "platform/physics/physics_world.h"

namespace Kiln {
namespace {

void RequirePositive(float value, const char* what) {
  if (!(value > 0.0f) || !std::isfinite(value)) {
    throw std::invalid_argument(std::string("collider ") + what + " must be positive, got " + std::to_string(value));
  }
}

void RequireNonNegative(float value, const char* what) {
  if (!(value >= 0.0f) || !std::isfinite(value)) {
    throw std::invalid_argument(std::string("collider ") + what + " must not be negative, got " +
                                std::to_string(value));
  }
}

// Only the dimensions of the chosen shape are checked; a box may carry any radius.
void Validate(const ColliderDef& def) {
  if (def.shape == ColliderShape::Circle) {
    RequirePositive(def.radius, "radius");
  } else {
    RequirePositive(def.size.x, "width");
    RequirePositive(def.size.y, "height");
  }
  RequireNonNegative(def.density, "density");
  RequireNonNegative(def.friction, "friction");
  RequireNonNegative(def.restitution, "restitution");
  PhysicsLayers::CheckLayer(def.layer);
}

}  // namespace

ColliderDef ColliderDef::Circle(float radius, Vec2 offset) {
  ColliderDef def;
  def.shape = ColliderShape::Circle;
  def.radius = radius;
  def.offset = offset;
  return def;
}

ColliderDef ColliderDef::Box(Vec2 size, Vec2 offset, float angle) {
  ColliderDef def;
  def.shape = ColliderShape::Box;
  def.size = size;
  def.offset = offset;
  def.angle = angle;
  return def;
}

Collider::Collider(PhysicsBody& body, const ColliderDef& def) : _body(&body), _def(def) {
  // Comes before any Box2D call, so a refused definition leaves no fixture on the body.
  Validate(def);
  b2FixtureDef fixtureDef;
  fixtureDef.density = def.density;
  fixtureDef.friction = def.friction;
  fixtureDef.restitution = def.restitution;
  fixtureDef.isSensor = def.isTrigger;
  // ColliderOf reads this pointer back, so the collider must stay at this address while the
  // fixture exists.
  fixtureDef.userData.pointer = reinterpret_cast<uintptr_t>(this);
  // Both shapes are declared outside the branches because fixtureDef holds only a pointer, which
  // must stay valid until CreateFixture clones the shape.
  b2CircleShape circle;
  b2PolygonShape box;
  if (def.shape == ColliderShape::Circle) {
    circle.m_radius = def.radius;
    circle.m_p = ToB2(def.offset);
    fixtureDef.shape = &circle;
  } else {
    // SetAsBox takes half extents and radians: a 2 x 1 box passes 1 and 0.5.
    box.SetAsBox(0.5f * def.size.x, 0.5f * def.size.y, ToB2(def.offset), def.angle * kDegToRad);
    fixtureDef.shape = &box;
  }
  _fixture = body._body->CreateFixture(&fixtureDef);
}

Collider::~Collider() = default;

void Collider::SetLayer(int layer) {
  PhysicsLayers::CheckLayer(layer);
  _def.layer = layer;
  // Has Box2D reconsider existing contacts under the new layer; after Detach there is no fixture
  // and only the definition changes.
  if (_fixture) _fixture->Refilter();
}

Bounds Collider::WorldBounds() const { return BoundsAt(_body->Position(), _body->Angle()); }

Bounds Collider::BoundsAt(Vec2 position, float angleDegrees) const {
  const b2Transform transform(ToB2(position), b2Rot(angleDegrees * kDegToRad));
  if (_def.shape == ColliderShape::Circle) {
    Vec2 center = FromB2(b2Mul(transform, ToB2(_def.offset)));
    Vec2 extent{_def.radius, _def.radius};
    return {center - extent, center + extent};
  }
  Vec2 half = _def.size * 0.5f;
  const Vec2 corners[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  // Starts inside out, so the first corner sets all four limits.
  Bounds bounds{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
  for (Vec2 corner : corners) {
    // The box's own angle and offset apply before the body's transform. A 2 x 2 box turned 45
    // degrees reaches about 1.41 from its centre along each axis.
    Vec2 p = FromB2(b2Mul(transform, ToB2(Rotate(corner, _def.angle) + _def.offset)));
    bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y)};
    bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y)};
  }
  return bounds;
}

BuoyancyArea& Collider::EnableBuoyancy(const BuoyancyArea& settings) {
  if (!_def.isTrigger) throw std::logic_error("buoyancy needs a trigger collider");
  if (IsDestroyed()) throw std::logic_error("buoyancy on a destroyed collider");
  // A second call overwrites the settings in place, so references returned earlier stay valid and
  // the collider is not registered twice.
  if (_buoyancy) {
    *_buoyancy = settings;
  } else {
    _buoyancy = std::make_unique<BuoyancyArea>(settings);
    _body->World().RegisterBuoyancy(*this);
  }
  return *_buoyancy;
}

void Collider::DisableBuoyancy() {
  if (!_buoyancy) return;
  // Detach has already unregistered a removed collider.
  if (!IsDestroyed()) _body->World().UnregisterBuoyancy(*this);
  _buoyancy.reset();
}

bool Collider::IsDestroyed() const { return _removed || _body->IsDestroyed(); }

void Collider::Detach() {
  if (_buoyancy) _body->World().UnregisterBuoyancy(*this);
  // Box2D reports the end of touching contacts from inside this call, while _userData is still set
  // and _removed still false.
  _body->_body->DestroyFixture(_fixture);
  _fixture = nullptr;
  _userData = nullptr;
  _removed = true;
}

}  // namespace Kiln
