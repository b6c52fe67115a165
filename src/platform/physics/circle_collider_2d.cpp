/*
 * Keeps an unscaled radius and derives the physics circle from it: SetRadius validates and stores
 * before calling Rebuild, and ShapeDef applies the scale.
 */
#include "platform/physics/circle_collider_2d.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Kiln {
void CircleCollider2D::SetRadius(float radius) {
  if (!(radius > 0.0f) || !std::isfinite(radius)) {
    throw std::invalid_argument("circle collider radius must be positive, got " + std::to_string(radius));
  }
  _radius = radius;
  Rebuild();
}

std::unique_ptr<Component> CircleCollider2D::Clone() const { return std::make_unique<CircleCollider2D>(*this); }

ColliderDef CircleCollider2D::ShapeDef(Vec2 scale) const {
  Vec2 offset = Offset();
  // Radius 0.5 at scale (2, 3) becomes 1.5, unless kMinExtent is larger; the offset scales per
  // axis.
  return ColliderDef::Circle(std::max(_radius * std::max(scale.x, scale.y), kMinExtent),
                             {offset.x * scale.x, offset.y * scale.y});
}

}  // namespace Kiln
