#pragma once

#include <chrono>

#include "platform/engine/engine.h"

namespace Kiln {

// Runs the frames of an engine on the real clock: at most the loop's target rate (60 a second
// when none is set). While the screen is still (Engine::IsStill) it sleeps until the platform's
// next event or the next due delay, and at most kLongestStillWait, so that next-frame and
// condition waits still go on; the first event or change brings back the full rate.
class FramePacer {
 public:
  static constexpr int kDefaultFrameRate = 60;
  static constexpr double kLongestStillWait = 0.1;
  static constexpr std::chrono::milliseconds kStartWait{1};

  explicit FramePacer(Engine& engine);

  // One frame, then the wait until the next one is due.
  void RunFrame();
  // One frame of the start-up, then only a short pause (kStartWait) instead of the frame rate:
  // each of its steps goes on in a later frame, and at the frame rate each would wait a frame.
  void RunStartFrame();

 private:
  using Clock = std::chrono::steady_clock;

  Engine& _engine;
  Clock::time_point _deadline;
};

}  // namespace Kiln
