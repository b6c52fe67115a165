/*
 * Moves the camera's drawing by two waves whose size falls evenly to zero. Shake sets the time and
 * strength, replacing any shake under way, and LateUpdate counts the time down.
 */
#include "game/level/camera_shake.h"

#include <cmath>

#include "platform/di/container.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

namespace App::Level {

void CameraShake::Construct(Kiln::Container& container) { _clock = container.TryResolve<Game::LevelClock>(); }

void CameraShake::Shake(float seconds, float amplitude) {
  _seconds = seconds;
  _remaining = seconds;
  _amplitude = amplitude;
}

void CameraShake::LateUpdate() {
  auto* camera = Owner().GetComponent<Kiln::Camera>();
  if (camera == nullptr || _remaining <= 0.0f) return;
  _remaining -= Game::LevelClock::DeltaTimeOf(_clock.get());
  if (_remaining <= 0.0f) {
    // Cleared here because later frames return early and would leave the last offset in place.
    camera->drawOffset = {};
    return;
  }
  // Two unrelated frequencies make a jitter that does not look like a circle.
  const float t = _seconds - _remaining;
  // Halfway through a shake of amplitude 0.18 the size is 0.09.
  const float size = _amplitude * _remaining / _seconds;
  camera->drawOffset = {size * std::sin(t * 71.0f), size * std::cos(t * 53.0f)};
}

}  // namespace App::Level
