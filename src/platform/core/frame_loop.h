#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/current_instance.h"
#include "platform/core/frame_time.h"

namespace Kiln {

// The phases of a frame, in the order they run:
//   Input, FixedStep (as many fixed steps as the accumulated game time asks), Update,
//   Awaiters, LateUpdate, Tweens, EndOfFrame (destruction), Render.
enum class FramePhase { Input, FixedStep, Update, Awaiters, LateUpdate, Tweens, EndOfFrame, Render };

// Where a hook runs: its phase, and its place in the phase (ascending order, then registration).
struct FrameHookSlot {
  FramePhase phase;
  int order = 0;
};

// Every hook of the engine and of the application, by phase, in the order they run.
namespace FrameHooks {
// Requested scene loads and unloads, before anything reads the frame.
inline constexpr FrameHookSlot kSceneOperations{FramePhase::Input, -1000};
// Work that waits for a scene operation to be done.
inline constexpr FrameHookSlot kAfterSceneOperations{FramePhase::Input, -999};
// The platform's events, the playing script and injected events become this frame's input.
inline constexpr FrameHookSlot kInputPoll{FramePhase::Input, 0};
// The interface sees the touches of the frame right after they are read.
inline constexpr FrameHookSlot kInterfaceTouches{FramePhase::Input, 1};
// Each fixed step: the physics world steps, then contacts and triggers are delivered, then the
// components' physics-step hooks run.
inline constexpr FrameHookSlot kPhysicsStep{FramePhase::FixedStep, 0};
inline constexpr FrameHookSlot kContactDelivery{FramePhase::FixedStep, 10};
inline constexpr FrameHookSlot kComponentsFixedUpdate{FramePhase::FixedStep, 20};
// Components' start-up and per-frame step, then the containers' tick hooks.
inline constexpr FrameHookSlot kComponentsUpdate{FramePhase::Update, 0};
inline constexpr FrameHookSlot kContainerTicks{FramePhase::Update, 10};
// HTTP completions are read before the tasks waiting on frames, delays and conditions resume.
inline constexpr FrameHookSlot kHttpPoll{FramePhase::Awaiters, -10};
inline constexpr FrameHookSlot kTaskResume{FramePhase::Awaiters, 0};
inline constexpr FrameHookSlot kComponentsLateUpdate{FramePhase::LateUpdate, 0};
inline constexpr FrameHookSlot kAudio{FramePhase::LateUpdate, 100};
inline constexpr FrameHookSlot kTweens{FramePhase::Tweens, 0};
inline constexpr FrameHookSlot kDestroyObjects{FramePhase::EndOfFrame, 0};
inline constexpr FrameHookSlot kRender{FramePhase::Render, 0};
}  // namespace FrameHooks

// The single-threaded main loop: runs the hooks registered per phase, every frame. An error
// thrown by a hook goes to the log of unhandled errors and the frame goes on with the next hook.
class FrameLoop {
 public:
  using Phase = FramePhase;
  static constexpr int kPhaseCount = 8;
  using HookId = uint64_t;

  explicit FrameLoop(const IClock& clock);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // The loop of the running engine (the last one created that is still alive).
  static FrameLoop* Current();

  // `slot` is one of FrameHooks (tests may make their own).
  HookId AddHook(FrameHookSlot slot, std::function<void()> hook);
  void RemoveHook(HookId id);

  void RunFrame();

  // Held by work that will change the screen in a coming frame though no event, timer or busy
  // facility says so (a load on a worker thread): while one is held, the loop does not idle.
  class WakeLock {
   public:
    explicit WakeLock(FrameLoop& loop) : _loop(&loop) { ++loop._wakeLocks; }
    ~WakeLock() {
      if (CurrentInstance<FrameLoop>::IsAlive(_loop)) --_loop->_wakeLocks;
    }
    WakeLock(const WakeLock&) = delete;
    WakeLock& operator=(const WakeLock&) = delete;

   private:
    FrameLoop* _loop;
  };
  bool IsHeldAwake() const { return _wakeLocks > 0; }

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
  int _wakeLocks = 0;
  HookId _nextHookId = 1;
  std::array<std::vector<Hook>, kPhaseCount> _hooks;
  CurrentInstance<FrameLoop> _current{*this};
};

}  // namespace Kiln
