#pragma once

#include "platform/core/vector_math.h"

namespace Kiln {

// The logical screen everything is laid out in (pixels, y down). The render system sets it from
// its device; without a renderer it stays at the game's portrait 720x1280.
class Screen {
 public:
  static constexpr Vec2 kDefaultSize{720.0f, 1280.0f};

  static Vec2 Size() { return _size; }
  static float Width() { return _size.x; }
  static float Height() { return _size.y; }
  // Throws std::invalid_argument unless both sides are positive and finite.
  static void SetSize(Vec2 size);
  // The strip along the bottom that the platform covers (a banner ad), in pixels: cameras show
  // the world above it. Clamped to [0, half the height]; not a number counts as 0.
  static float BottomInset() { return _bottomInset; }
  static void SetBottomInset(float pixels);

 private:
  static inline Vec2 _size = kDefaultSize;
  static inline float _bottomInset = 0.0f;
};

}  // namespace Kiln
