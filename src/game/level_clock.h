#pragma once

#include "platform/di/lifecycle_hooks.h"

namespace Game {

// The clock of the level being played. The level's physics, countdown, camera, water and player
// ball run on it and stand still while the level is paused; everything else (the interface's
// animations, the background loops of the services) keeps the frame's time.
class LevelClock : public Kiln::ITickable, public Kiln::ILateDisposable {
 public:
  bool IsPaused() const { return _paused; }
  // Stops the level's clocks and its physics; does nothing while paused.
  void Pause();
  void Resume();

  // The frame's game time, 0 while paused.
  float DeltaTime() const;
  // The time played in this level so far, pauses left out.
  double Seconds() const { return _seconds; }
  // The frame's game time of `clock`, or of the frame when there is none.
  static float DeltaTimeOf(const LevelClock* clock);

  void Tick() override;
  // The next scene's physics runs, whatever state the level was left in.
  void LateDispose() override;

 private:
  bool _paused = false;
  double _seconds = 0.0;
};

// The player left the level from the pause modal (to restart it or for the level grid) before
// its result.
struct LevelQuitSignal {};

}  // namespace Game
