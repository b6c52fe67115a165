#pragma once

#include "platform/physics/buoyancy_area.h"
#include "platform/scene/component.h"

namespace Kiln {

class Collider2D;

// Makes the first trigger collider of its object a buoyant area (see BuoyancyArea) while both are
// live. The surface level is a height above the object's position, in the object's scaled units;
// it may be changed at any time (every step, to make the surface bob) and holds from the next step.
class BuoyancyEffector2D : public ComponentOf<BuoyancyEffector2D> {
 public:
  BuoyancyEffector2D() = default;
  BuoyancyEffector2D(const BuoyancyEffector2D& other);
  ~BuoyancyEffector2D() override;

  float Density() const { return _density; }
  void SetDensity(float density);
  float SurfaceLevel() const { return _surfaceLevel; }
  void SetSurfaceLevel(float level);
  float LinearDrag() const { return _linearDrag; }
  void SetLinearDrag(float drag);
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);

  // The collider made buoyant, or nullptr.
  Collider2D* Area() const { return _area; }

  void OnEnable() override;
  void OnDisable() override;

  // Engine internals: the object's trigger collider was built or removed; the settings (with
  // the surface in world units) go to the physics area before every step.
  void Attach();
  void Detach(Collider2D& collider);
  void Apply();

 private:
  friend class PhysicsSystem;

  float _density = 1.0f;
  float _surfaceLevel = 0.0f;
  float _linearDrag = 1.0f;
  float _angularDrag = 1.0f;

  // Runtime state, not copied.
  Collider2D* _area = nullptr;
  int _trackIndex = -1;
};

}  // namespace Kiln
