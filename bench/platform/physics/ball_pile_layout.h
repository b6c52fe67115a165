#pragma once

#include <random>
#include <vector>

#include "platform/core/vector_math.h"

namespace PhysicsBench {

// The balls of the benchmarks' pile: radius 0.1 to 0.15, dropped in a grid above the floor of
// a container `width` wide, the same layout for a given count.
struct PileBall {
  Kiln::Vec2 position;
  float radius;
};

inline std::vector<PileBall> BallPileLayout(int count, float width) {
  std::mt19937 random(7);
  constexpr float kSpacing = 0.32f;
  const int columns = static_cast<int>(width / kSpacing);
  std::vector<PileBall> balls;
  for (int i = 0; i < count; ++i) {
    float radius = 0.1f + 0.05f * static_cast<float>(random()) / 4294967296.0f;
    float jitter = 0.02f * static_cast<float>(random()) / 4294967296.0f;
    balls.push_back({{-0.5f * width + kSpacing * (0.5f + i % columns) + jitter, 0.2f + kSpacing * (i / columns)}, radius});
  }
  return balls;
}

}  // namespace PhysicsBench
