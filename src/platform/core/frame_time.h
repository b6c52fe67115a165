#pragma once

#include <cstdint>

namespace Kiln {

// What a frame knows about time. Game time follows the time scale; unscaled time and real
// time do not. During fixed steps `deltaTime` is the fixed step.
struct FrameTime {
  double time = 0.0;           // game time, scaled
  double unscaledTime = 0.0;   // time since start, unscaled
  double realtime = 0.0;       // the clock's reading
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 1.0f / 50.0f;
  float timeScale = 1.0f;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace Kiln
