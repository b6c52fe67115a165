/*
 * Turns one play of a level into analytics events. The constructor sends the opening event and
 * starts counting launches; after that, either the quit signal or Tick, which polls the level,
 * reaches TrackOutcome. Both paths check _reported, so whichever comes first is the one outcome
 * sent.
 */
#include "game/level/level_analytics.h"

#include <cmath>

#include "game/game_service.h"
#include "game/player/level_signals.h"
#include "ui/modals/restart_level_modal.h"

namespace App::Level {

LevelAnalytics::LevelAnalytics(std::shared_ptr<Services::Analytics::IAnalyticsService> analytics,
                               std::shared_ptr<Kiln::SignalBus> signalBus, std::shared_ptr<Level> level,
                               std::shared_ptr<Game::LevelClock> clock, const Configs::Level::LevelConfig& levelConfig,
                               int32_t levelIndex)
    : _analytics(std::move(analytics)),
      _level(std::move(level)),
      _clock(std::move(clock)),
      _levelNumber(levelIndex + 1),
      _explosiveBalls(Level::CountExplosiveBalls(levelConfig)) {
  _launchSubscription = signalBus->Subscribe<PlayerBallStartMoveSignal>([this](const auto&) { ++_launches; });
  _quitSubscription = signalBus->Subscribe<Game::LevelQuitSignal>([this](const auto&) {
    // Leaving after the verdict was reported adds no event; leaving before it earns 0 stars.
    if (!_reported) TrackOutcome("quit", 0);
  });
  auto parameters = std::make_shared<Corvel::Analytics::ValueMap>();
  (*parameters)["level"] = _levelNumber;
  _analytics->TrackEvent(kCategory, "started", parameters, nullptr);
}

void LevelAnalytics::Tick() {
  if (_reported || !_level->IsDecided()) return;
  const int32_t bursts = _level->ExplodedBallsCount();
  // The same comparison against the same total as in Level::Tick, so the event agrees with the
  // modal shown: 3 of 5 is lost, 5 of 5 is won.
  if (bursts < _explosiveBalls) {
    TrackOutcome("lost", UI::Modals::RestartLevelModal::StarsFor(bursts, _explosiveBalls));
  } else {
    TrackOutcome("won", Game::GameService::kFinishStars);
  }
}

void LevelAnalytics::TrackOutcome(const char* action, int32_t stars) {
  _reported = true;
  // The seconds are scaled, rounded and scaled back: 12.34 becomes 123.4, then 123, and is sent as
  // 12.3.
  auto parameters = std::make_shared<Corvel::Analytics::ValueMap>();
  (*parameters)["level"] = _levelNumber;
  (*parameters)["stars"] = stars;
  // Tenths of a second are as fine as a funnel needs.
  (*parameters)["seconds"] = std::round(_clock->Seconds() * 10.0) / 10.0;
  (*parameters)["bursts"] = _level->ExplodedBallsCount();
  (*parameters)["launches"] = _launches;
  _analytics->TrackEvent(kCategory, action, parameters, nullptr);
}

void LevelAnalytics::LateDispose() {
  // Both callbacks capture this, so they must not outlive the object.
  _launchSubscription.Reset();
  _quitSubscription.Reset();
}

}  // namespace App::Level
