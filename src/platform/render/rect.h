#pragma once

#include "platform/core/vector_math.h"

namespace Kiln {

// An axis-aligned rectangle: (x, y) is the corner with the smallest coordinates
// (top-left on screen, bottom-left in a y-up world).
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
  static constexpr Rect FromCenter(Vec2 center, Vec2 size) {
    return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
  }

  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + width, y + height}; }
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vec2 Size() const { return {width, height}; }
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Kiln
