#pragma once

#include "platform/physics/collider_2d.h"

namespace Kiln {

// A circle; the radius scales with the larger of the object's two world scales.
class CircleCollider2D : public Collider2D {
 public:
  float Radius() const { return _radius; }
  // Throws std::invalid_argument unless positive.
  void SetRadius(float radius);

  std::unique_ptr<Component> Clone() const override;

 protected:
  ColliderDef ShapeDef(Vec2 scale) const override;

 private:
  float _radius = 0.5f;
};

}  // namespace Kiln
