/*
 * Keeps a box's unscaled size and derives the physics shape from it: SetSize validates and stores
 * before calling Rebuild, and ShapeDef applies the scale.
 */
#include "platform/physics/box_collider_2d.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Kiln {
void BoxCollider2D::SetSize(Vec2 size) {
  // The negated comparison also refuses NaN, for which size.x > 0 is false.
  if (!(size.x > 0.0f) || !(size.y > 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
    throw std::invalid_argument("box collider size must be positive, got " + std::to_string(size.x) + " x " +
                                std::to_string(size.y));
  }
  _size = size;
  Rebuild();
}

std::unique_ptr<Component> BoxCollider2D::Clone() const { return std::make_unique<BoxCollider2D>(*this); }

ColliderDef BoxCollider2D::ShapeDef(Vec2 scale) const {
  Vec2 offset = Offset();
  return ColliderDef::Box({std::max(_size.x * scale.x, kMinExtent), std::max(_size.y * scale.y, kMinExtent)},
                          {offset.x * scale.x, offset.y * scale.y});
}

}  // namespace Kiln
