/*
 * Passes density, surface level and drags to the buoyancy area of a trigger collider on the same
 * object. OnEnable registers with PhysicsSystem and tries to attach; OnDisable undoes both. The
 * setters only store values, which reach the physics area when Apply next runs.
 */
#include "platform/physics/buoyancy_effector_2d.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/game_object.h"

namespace Kiln {
namespace {

void RequireNonNegative(float value, const char* what) {
  if (!(value >= 0.0f) || !std::isfinite(value)) {
    throw std::invalid_argument(std::string("buoyancy ") + what + " must not be negative, got " +
                                std::to_string(value));
  }
}

}  // namespace

// _area and _trackIndex keep their defaults: a copy that shared _area could switch off the
// original's buoyancy through Detach.
BuoyancyEffector2D::BuoyancyEffector2D(const BuoyancyEffector2D& other)
    : ComponentOf<BuoyancyEffector2D>(other),
      _density(other._density),
      _surfaceLevel(other._surfaceLevel),
      _linearDrag(other._linearDrag),
      _angularDrag(other._angularDrag) {}

BuoyancyEffector2D::~BuoyancyEffector2D() = default;

void BuoyancyEffector2D::SetDensity(float density) {
  RequireNonNegative(density, "density");
  _density = density;
}

void BuoyancyEffector2D::SetSurfaceLevel(float level) {
  if (!std::isfinite(level)) throw std::invalid_argument("buoyancy surface level must be finite");
  _surfaceLevel = level;
}

void BuoyancyEffector2D::SetLinearDrag(float drag) {
  RequireNonNegative(drag, "linear drag");
  _linearDrag = drag;
}

void BuoyancyEffector2D::SetAngularDrag(float drag) {
  RequireNonNegative(drag, "angular drag");
  _angularDrag = drag;
}

void BuoyancyEffector2D::OnEnable() {
  PhysicsSystem::Current().Track(*this);
  Attach();
}

void BuoyancyEffector2D::OnDisable() {
  PhysicsSystem::Current().Untrack(*this);
  if (_area) Detach(*_area);
}

void BuoyancyEffector2D::Attach() {
  // Repeated calls are harmless to an existing link: the area already held stays.
  if (_area || !IsActiveAndEnabled()) return;
  for (auto& component : Owner().Components()) {
    auto* collider = dynamic_cast<Collider2D*>(component.get());
    // A collider without a built shape is passed over, since buoyancy is enabled on the shape.
    if (collider && collider->IsTrigger() && collider->Shape()) {
      _area = collider;
      collider->Shape()->EnableBuoyancy();
      // EnableBuoyancy() has just filled the area with default settings, so the effector's own
      // replace them at once.
      Apply();
      return;
    }
  }
}

void BuoyancyEffector2D::Detach(Collider2D& collider) {
  if (&collider != _area) return;
  if (Collider* shape = collider.Shape()) shape->DisableBuoyancy();
  _area = nullptr;
}

void BuoyancyEffector2D::Apply() {
  if (!_area) return;
  // Needs a shape with buoyancy enabled, so Detach must come before the shape goes away.
  BuoyancyArea* area = _area->Shape()->Buoyancy();
  const Transform& transform = GetTransform();
  area->density = _density;
  // With the object at y = 3, a y scale of 2 and a level of 0.5, the surface lies at world y = 4.
  area->surfaceLevel = transform.Position().y + _surfaceLevel * transform.LossyScale().y;
  area->linearDrag = _linearDrag;
  area->angularDrag = _angularDrag;
}

}  // namespace Kiln
