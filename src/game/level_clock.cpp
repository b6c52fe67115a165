/*
 * Keeps a level's played time by adding up frame time, which counts as 0 while paused, and
 * switches the physics system together with the paused flag.
 */
#include "game/level_clock.h"

#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/physics/physics_system.h"

namespace Game {
namespace {

void PausePhysics(bool paused) {
  // Without a current physics system only the clock's own flag changes.
  if (Kiln::PhysicsSystem::HasCurrent()) Kiln::PhysicsSystem::Current().SetPaused(paused);
}

}  // namespace

void LevelClock::Pause() {
  if (_paused) return;
  _paused = true;
  PausePhysics(true);
  Kiln::Log::Info("Level paused");
}

void LevelClock::Resume() {
  if (!_paused) return;
  _paused = false;
  PausePhysics(false);
  Kiln::Log::Info("Level resumed");
}

float LevelClock::DeltaTime() const { return _paused ? 0.0f : Kiln::FrameLoop::Current()->Time().deltaTime; }

float LevelClock::DeltaTimeOf(const LevelClock* clock) {
  return clock != nullptr ? clock->DeltaTime() : Kiln::FrameLoop::Current()->Time().deltaTime;
}

void LevelClock::Tick() { _seconds += DeltaTime(); }

void LevelClock::LateDispose() {
  // Physics is released only if this clock holds it paused; otherwise its state is left alone.
  if (_paused) PausePhysics(false);
  _paused = false;
}

}  // namespace Game
