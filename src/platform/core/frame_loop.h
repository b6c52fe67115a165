#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/current_instance.h"
#include "platform/core/frame_time.h"

namespace Kiln {

// The single-threaded main loop. Every frame runs the phases in this order:
//   Input, FixedStep (as many fixed steps as the accumulated game time asks), Update,
//   Awaiters, LateUpdate, Tweens, EndOfFrame (destruction, scene switches), Render.
// Subsystems register hooks per phase; within a phase hooks run by ascending order value,
// then by registration.
class FrameLoop {
 public:
  enum class Phase { Input, FixedStep, Update, Awaiters, LateUpdate, Tweens, EndOfFrame, Render };
  static constexpr int kPhaseCount = 8;
  using HookId = uint64_t;

  explicit FrameLoop(const IClock& clock);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // The loop of the running engine (the last one created that is still alive).
  static FrameLoop* Current();

  HookId AddHook(Phase phase, std::function<void()> hook, int order = 0);
  void RemoveHook(HookId id);

  void RunFrame();

  const FrameTime& Time() const { return _time; }
  void SetTimeScale(float scale);
  // Throws std::invalid_argument unless `seconds` is a positive number (the fixed steps of a
  // frame would never end).
  void SetFixedDeltaTime(float seconds);
  void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
  int TargetFrameRate() const { return _targetFrameRate; }
  // The longest frame the loop accounts for; slower frames are cut to it so physics cannot
  // spiral into ever more fixed steps.
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

 private:
  struct Hook {
    HookId id;
    int order;
    std::function<void()> fn;
  };
  void RunPhase(Phase phase);

  const IClock& _clock;
  FrameTime _time;
  double _lastRealtime = 0.0;
  double _fixedAccumulator = 0.0;
  int _targetFrameRate = -1;
  HookId _nextHookId = 1;
  std::array<std::vector<Hook>, kPhaseCount> _hooks;
  CurrentInstance<FrameLoop> _current{*this};
};

}  // namespace Kiln
