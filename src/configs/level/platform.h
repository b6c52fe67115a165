#pragma once

#include <vector>

#include "configs/level/ball.h"
#include "configs/level/platform_type.h"
#include "platform/core/vector_math.h"

namespace Configs::Level {

// A platform authored in a level, with the explosive balls that sit on it.
struct Platform {
  PlatformType type = PlatformType::Static;
  Kiln::Vec2 position;
  // Angles in degrees about the x, y and z axes.
  Kiln::Vec3 rotation;
  Kiln::Vec3 scale{1.0f, 1.0f, 1.0f};
  std::vector<Ball> balls;
};

}  // namespace Configs::Level
