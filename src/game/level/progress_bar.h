#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "configs/level/level_config.h"
#include "platform/di/lifecycle_hooks.h"
#include "platform/di/signal_bus.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"

namespace App::Level {

class Level;


// The level's progress: a bar filled with the share of burst explosive balls and three stars lit
// at one third, two thirds and all of them, until the level is decided. Display only; the stored
// stars are decided elsewhere.
class ProgressBar : public Kiln::ComponentOf<ProgressBar>, public Kiln::ILateDisposable {
 public:
  static constexpr float kFillSeconds = 0.2f;

  struct Layout {
    Kiln::Image* progressBarImage = nullptr;
    Kiln::Sprite filledStar;
    Kiln::Sprite star;
    std::array<Kiln::Image*, 3> starImages{};
  };

  ProgressBar() = default;
  explicit ProgressBar(Layout layout) : _layout(std::move(layout)) {}

  // Takes the level, the level's configuration and the signal bus.
  void Construct(Kiln::Container& container) override;
  void Start() override;
  void Update() override;
  void LateDispose() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

  // The share of the level's explosive balls that `value` bursts make, in percent. A level
  // without explosive balls counts as complete (100).
  float GetProgressValue(float value) const;

  float StarThreshold(int star) const { return _thresholds[star]; }
  bool IsStarLit(int star) const { return _achieved[star]; }

 private:
  void HandleBallExplosion();
  void UpdateProgressBar(float score);

  Layout _layout;
  float _previousExplodedBallsCount = 0.0f;
  int32_t _explosiveBallsCount = 0;
  int32_t _explodedBallsCount = 0;
  std::array<float, 3> _thresholds{};
  std::array<bool, 3> _achieved{};
  // Bursts after the level's decision are not counted: the stars on screen stay those of the
  // result that was stored and shown.
  std::shared_ptr<Level> _level;
  std::shared_ptr<Configs::Level::LevelConfig> _levelConfig;
  // Ends with the object even when no container runs the late-dispose hook.
  Kiln::Subscription _subscription;
};

}  // namespace App::Level
