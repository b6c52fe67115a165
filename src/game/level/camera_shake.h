#pragma once

#include <memory>

#include "game/level_clock.h"
#include "platform/core/vector_math.h"
#include "platform/scene/component.h"

namespace App::Level {

// Shakes what the camera on its object draws (Camera::drawOffset), never the camera's position:
// the camera's scrolling and the aim's conversions are untouched. The shake dies down over its
// time, on the level's clock, and follows a fixed pattern (no random numbers).
class CameraShake : public Kiln::ComponentOf<CameraShake> {
 public:
  void Shake(float seconds, float amplitude);
  bool IsShaking() const { return _remaining > 0.0f; }

  void Construct(Kiln::Container& container) override;
  void LateUpdate() override;

 private:
  std::shared_ptr<Game::LevelClock> _clock;
  float _seconds = 0.0f;
  float _remaining = 0.0f;
  float _amplitude = 0.0f;
};

}  // namespace App::Level
