#pragma once

#include <cstdint>
#include <memory>

#include "configs/level/level_config.h"
#include "game/level/level.h"
#include "game/level_clock.h"
#include "platform/di/lifecycle_hooks.h"
#include "platform/di/signal_bus.h"
#include "services/analytics/analytics_service_interface.h"

namespace App::Level {

// Reports each attempt at the level to analytics under the category "level": "started" when the
// level is loaded, then its first outcome only: "won" or "lost" when the level is decided, or
// "quit" when the player leaves it from the pause modal before. An outcome carries the level's
// number (as its button shows it), the stars the attempt earned, the seconds played (pauses left
// out), the bursts and the launches.
class LevelAnalytics : public Kiln::ITickable, public Kiln::ILateDisposable {
 public:
  static constexpr const char* kCategory = "level";

  LevelAnalytics(std::shared_ptr<Services::Analytics::IAnalyticsService> analytics,
                 std::shared_ptr<Kiln::SignalBus> signalBus, std::shared_ptr<Level> level,
                 std::shared_ptr<Game::LevelClock> clock, const Configs::Level::LevelConfig& levelConfig,
                 int32_t levelIndex);

  // Reports the decision in the frame the level takes it.
  void Tick() override;
  void LateDispose() override;

 private:
  void TrackOutcome(const char* action, int32_t stars);

  std::shared_ptr<Services::Analytics::IAnalyticsService> _analytics;
  std::shared_ptr<Level> _level;
  std::shared_ptr<Game::LevelClock> _clock;
  int32_t _levelNumber;
  int32_t _explosiveBalls;
  int32_t _launches = 0;
  bool _reported = false;
  Kiln::Subscription _launchSubscription;
  Kiln::Subscription _quitSubscription;
};

}  // namespace App::Level
