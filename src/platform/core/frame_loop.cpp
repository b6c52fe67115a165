/*
 * Turns clock readings into frame times and runs the registered hooks phase by phase. RunFrame
 * reads the clock once, updates _time, then hands each phase to RunPhase, repeating FixedStep
 * while the accumulator holds a full step. AddHook keeps each list sorted, while RemoveHook only
 * blanks a function and leaves the erasing to RunPhase.
 */
#include "platform/core/frame_loop.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/log.h"

namespace Kiln {

FrameLoop::FrameLoop(const IClock& clock) : _clock(clock) {
  _lastRealtime = _clock.Now();
  _time.realtime = _lastRealtime;
}

FrameLoop::~FrameLoop() = default;

FrameLoop* FrameLoop::Current() { return CurrentInstance<FrameLoop>::Get(); }

FrameLoop::HookId FrameLoop::AddHook(FrameHookSlot slot, std::function<void()> hook) {
  auto& list = _hooks[static_cast<int>(slot.phase)];
  const int order = slot.order;
  HookId id = _nextHookId++;
  // upper_bound lands after hooks of equal order, which keeps registration order: adding a second
  // 0 to orders 0, 10 gives 0, 0, 10 with the new one in the middle.
  auto at = std::upper_bound(list.begin(), list.end(), order,
                             [](int o, const Hook& h) { return o < h.order; });
  list.insert(at, Hook{id, order, std::move(hook)});
  return id;
}

void FrameLoop::RemoveHook(HookId id) {
  for (auto& list : _hooks) {
    for (auto& hook : list) {
      if (hook.id == id) hook.fn = nullptr;  // erased lazily: the list may be running
    }
  }
}

void FrameLoop::SetFixedDeltaTime(float seconds) {
  // The negated comparison also rejects NaN, which `seconds <= 0` would let through.
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
    throw std::invalid_argument("the fixed step must be a positive number of seconds");
  }
  _time.fixedDeltaTime = seconds;
}

void FrameLoop::SetTimeScale(float scale) { _time.timeScale = std::max(0.0f, scale); }

void FrameLoop::RunPhase(Phase phase) {
  auto& list = _hooks[static_cast<int>(phase)];
  // Hooks added while the phase runs take effect next time (they may be inserted before the
  // running one, so positions are found again by id); removed ones are skipped.
  HookId firstAdded = _nextHookId;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].fn || list[i].id >= firstAdded) continue;
    HookId id = list[i].id;
    auto fn = list[i].fn;  // a hook may remove itself or add others while running
    // The call may insert hooks ahead of this one and shift it, so i then advances to the same id;
    // it is still there because blanked entries are erased only after the loop.
    Log::Guard(fn);
    while (list[i].id != id) ++i;
  }
  std::erase_if(list, [](const Hook& h) { return !h.fn; });
}

void FrameLoop::RunFrame() {
  double now = _clock.Now();
  float unscaled = static_cast<float>(std::min<double>(now - _lastRealtime, kMaxDeltaTime));
  _lastRealtime = now;
  _time.realtime = now;
  _time.unscaledDeltaTime = unscaled;
  _time.unscaledTime += unscaled;
  _time.deltaTime = unscaled * _time.timeScale;
  _time.time += _time.deltaTime;
  _time.frameCount += 1;

  RunPhase(Phase::Input);

  _fixedAccumulator += _time.deltaTime;
  float frameDelta = _time.deltaTime;
  _time.inFixedStep = true;
  _time.deltaTime = _time.fixedDeltaTime;
  // Leftover time carries over: with a 0.02 s step, a 0.05 s frame runs two steps and keeps 0.01.
  // The tolerance stops rounding from delaying a step that is due.
  while (_fixedAccumulator >= _time.fixedDeltaTime - 1e-9) {
    _fixedAccumulator -= _time.fixedDeltaTime;
    RunPhase(Phase::FixedStep);
  }
  _time.inFixedStep = false;
  _time.deltaTime = frameDelta;

  RunPhase(Phase::Update);
  RunPhase(Phase::Awaiters);
  RunPhase(Phase::LateUpdate);
  RunPhase(Phase::Tweens);
  RunPhase(Phase::EndOfFrame);
  RunPhase(Phase::Render);
}

}  // namespace Kiln
