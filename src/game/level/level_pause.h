#pragma once

#include <memory>

#include "game/level/level.h"
#include "game/level_clock.h"
#include "navigation/queue/queue_navigator.h"
#include "platform/core/subscription.h"
#include "platform/di/lifecycle_hooks.h"

namespace App::Level {

// Pauses the level being played: stops its clock and shows the pause modal, which resumes it.
// The pause button, the back key with no modal shown, and the game losing the focus or going to
// the background ask for it; a decided level or one already paused is not paused again.
class LevelPause : public Kiln::ILateDisposable {
 public:
  LevelPause(std::shared_ptr<Corvel::Navigation::Queue::QueueNavigator> modalNavigator, std::shared_ptr<Level> level,
             std::shared_ptr<Game::LevelClock> clock);

  bool IsLevelDecided() const { return _level->IsDecided(); }
  bool CanPause() const { return !IsLevelDecided() && !_clock->IsPaused(); }
  // Pauses unless it cannot; whether it did.
  bool TryPause();
  void LateDispose() override;

 private:
  std::shared_ptr<Corvel::Navigation::Queue::QueueNavigator> _modalNavigator;
  std::shared_ptr<Level> _level;
  std::shared_ptr<Game::LevelClock> _clock;
  Kiln::Subscription _focusSubscription;
  Kiln::Subscription _backgroundSubscription;
};

}  // namespace App::Level
