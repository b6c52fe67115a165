#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/engine/engine.h"

namespace TestSupport {

// Runs frames of `frameSeconds` until `condition` holds or `limit` of real time has passed, and
// says whether it holds. Between frames the thread pauses briefly, so that work outside the loop
// (a local server, the network) moves on.
inline bool RunFramesUntil(Kiln::Engine& engine, const std::function<bool()>& condition,
                           std::chrono::milliseconds limit = std::chrono::seconds(10),
                           double frameSeconds = 1.0 / 60.0) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    engine.RunFrame(frameSeconds);
    if (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Runs frames of `frameSeconds` until `condition` holds or `limitSeconds` of stepped time have
// passed, and says whether it holds: for work the frames themselves bring to its end, such as
// asset loads, whose worker each stepped frame waits for.
inline bool RunSteppedFramesUntil(Kiln::Engine& engine, const std::function<bool()>& condition,
                                  double limitSeconds = 60.0, double frameSeconds = 1.0 / 60.0) {
  for (double passed = 0.0; !condition() && passed < limitSeconds; passed += frameSeconds) {
    engine.RunFrame(frameSeconds);
  }
  return condition();
}

}  // namespace TestSupport
