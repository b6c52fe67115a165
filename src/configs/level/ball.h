#pragma once

namespace Configs::Level {

// An explosive ball authored on a platform.
struct Ball {
  // Horizontal distance, in world units, from the platform's position.
  float offset = 0.0f;
};

}  // namespace Configs::Level
