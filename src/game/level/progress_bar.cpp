/*
 * Turns ball explosions into a bar fill and lit stars. The signal handler only counts; Update
 * notices that the count differs from the last drawn one and redraws, so several bursts between
 * two updates cause one redraw. Construct has to run before Start, which derives the star
 * thresholds from the resolved configuration.
 */
#include "game/level/progress_bar.h"

#include "game/level/level.h"
#include "game/player/level_signals.h"
#include "platform/di/container.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"

namespace App::Level {

void ProgressBar::Construct(Kiln::Container& container) {
  _level = container.Resolve<Level>();
  _levelConfig = container.Resolve<Configs::Level::LevelConfig>();
  _subscription = container.Resolve<Kiln::SignalBus>()->Subscribe<BallExplodedSignal>(
      [this](const BallExplodedSignal&) { HandleBallExplosion(); });
}

void ProgressBar::Start() {
  _layout.progressBarImage->SetFillAmount(0.0f);
  _explosiveBallsCount = Level::CountExplosiveBalls(*_levelConfig);
  // Integer division rounds down, so 10 balls give the thresholds 3, 6 and 10. The last one is the
  // undivided count, so the third star needs every ball.
  int32_t third = _explosiveBallsCount / 3;
  _thresholds = {static_cast<float>(third), static_cast<float>(2 * third), static_cast<float>(_explosiveBallsCount)};
  for (Kiln::Image* image : _layout.starImages) image->SetSprite(_layout.star);
  // Places the stars and records 0 as the drawn count, which keeps Update idle until the first
  // burst.
  UpdateProgressBar(0.0f);
}

void ProgressBar::Update() {
  if (_previousExplodedBallsCount != static_cast<float>(_explodedBallsCount)) {
    UpdateProgressBar(static_cast<float>(_explodedBallsCount));
  }
}

void ProgressBar::LateDispose() { _subscription.Reset(); }

float ProgressBar::GetProgressValue(float value) const {
  // 0 of 0 would be undefined: an empty level shows a full bar.
  if (_thresholds[2] <= 0.0f) return 100.0f;
  return value * 100.0f / _thresholds[2];
}

void ProgressBar::HandleBallExplosion() {
  if (_level->IsDecided()) return;
  _explodedBallsCount += 1;
}

void ProgressBar::UpdateProgressBar(float score) {
  _previousExplodedBallsCount = score;
  Kiln::Tween::FillAmount(*_layout.progressBarImage, GetProgressValue(score) / 100.0f, kFillSeconds);
  for (int star = 0; star < 3; ++star) {
    // The flag latches: a lit star's sprite is not set again on later redraws.
    if (score >= _thresholds[star] && !_achieved[star]) {
      _achieved[star] = true;
      _layout.starImages[star]->SetSprite(_layout.filledStar);
    }
  }
  // The stars stand at the thirds of the bar, in the bar's parent space.
  auto* bar = _layout.progressBarImage->GetRectTransform();
  Kiln::Vec2 position = bar->LocalPosition();
  float w = bar->Size().x / 3.0f;
  for (int star = 0; star < 3; ++star) {
    auto* rect = _layout.starImages[star]->GetRectTransform();
    // The factor star - 1 gives offsets of -w, 0 and +w: a bar 300 wide puts the stars at -100, 0
    // and 100 from its position.
    rect->SetLocalPosition({position.x + w * static_cast<float>(star - 1), position.y});
  }
}

void ProgressBar::RemapReferences(const Kiln::CloneMap& map) {
  _layout.progressBarImage = map.Map(_layout.progressBarImage);
  for (auto*& image : _layout.starImages) image = map.Map(image);
}

}  // namespace App::Level
