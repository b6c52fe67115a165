#include "platform/engine/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace Kiln {
namespace {
std::chrono::steady_clock::duration Seconds(double seconds) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}
}  // namespace

FramePacer::FramePacer(Engine& engine) : _engine(engine), _deadline(Clock::now()) {}

void FramePacer::RunFrame() {
  const Clock::time_point start = Clock::now();
  _engine.RunFrame();
  const int rate = _engine.Loop().TargetFrameRate() > 0 ? _engine.Loop().TargetFrameRate() : kDefaultFrameRate;
  _deadline += Seconds(1.0 / rate);
  // After a stall, pace from now rather than racing to catch up.
  _deadline = std::max(_deadline, Clock::now());
  if (!_engine.IsStill()) {
    std::this_thread::sleep_until(_deadline);
    return;
  }
  // Delays count from the start of the frame, where the loop read its clock.
  const Clock::time_point due = start + Seconds(_engine.Scheduler().SecondsUntilDue(kLongestStillWait));
  const double wait = std::chrono::duration<double>(std::max(due, _deadline) - Clock::now()).count();
  if (wait > 0.0) _engine.Input().WaitForEvent(wait);
  // The next frame runs at once, and the rate is kept from there.
  _deadline = Clock::now();
}

void FramePacer::RunStartFrame() {
  _engine.RunFrame();
  std::this_thread::sleep_for(kStartWait);
  _deadline = Clock::now();
}

}  // namespace Kiln
