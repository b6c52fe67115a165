/*
 * Shows a short message for a locked level and wobbles that level's lock. Show sets the text, the
 * timer and the lock; Update then counts down, moves the lock through Shake and hides the object
 * when the time is up. StopShake puts the lock back at rest and lets go of it.
 */
#include "ui/level_grid/locked_level_hint.h"

#include <cmath>

#include "platform/core/frame_loop.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"

namespace UI::LevelGrid {

// A level's zero-based index is also the shown number of the level before it: index 4 gives "Three
// stars on level 4 open level 5".
std::string LockedLevelHint::HintText(int32_t levelIndex) {
  return "Three stars on level " + std::to_string(levelIndex) + " open level " + std::to_string(int64_t{levelIndex} + 1);
}

void LockedLevelHint::Start() { Owner().SetActive(false); }

void LockedLevelHint::Show(int32_t levelIndex, Kiln::RectTransform* lock) {
  _text->text = HintText(levelIndex);
  Owner().SetActive(true);
  _shownFor = kShowSeconds;
  // Must precede taking the new lock: on a second press during a shake, the shifted position would
  // be recorded as the resting one.
  StopShake();
  _lock = lock;
  if (_lock != nullptr) _lockRest = _lock->AnchoredPosition();
  _shakeTime = 0.0f;
}

void LockedLevelHint::Update() {
  if (!IsShown()) return;
  const float dt = Kiln::FrameLoop::Current()->Time().deltaTime;
  _shownFor -= dt;
  if (_lock != nullptr) Shake(dt);
  if (_shownFor <= 0.0f) Owner().SetActive(false);
}

void LockedLevelHint::Shake(float dt) {
  _shakeTime += dt;
  if (_shakeTime >= kShakeSeconds) {
    StopShake();
    return;
  }
  // A sideways wobble that dies down.
  const float fade = 1.0f - _shakeTime / kShakeSeconds;
  const float offset = kShakeDistance * fade * std::sin(2.0f * Kiln::kPi * kShakesPerSecond * _shakeTime);
  _lock->SetAnchoredPosition({_lockRest.x + offset, _lockRest.y});
}

void LockedLevelHint::StopShake() {
  if (_lock != nullptr) _lock->SetAnchoredPosition(_lockRest);
  _lock = nullptr;
}

void LockedLevelHint::RemapReferences(const Kiln::CloneMap& map) {
  _text = map.Map(_text);
  _lock = map.Map(_lock);
}

}  // namespace UI::LevelGrid
