/*
 * Decides the outcome of a level from signals and a countdown. The signal handlers only count
 * bursts, play their sound and arm the timer; the verdict is taken in Tick, which compares the
 * burst count with the total read from the configuration at construction. The subscriptions
 * capture this, so LateDispose has to drop those the verdict left in place.
 */
#include "game/level/level.h"

#include <string>

#include "game/player/level_signals.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "ui/modals/next_level_modal.h"
#include "ui/modals/restart_level_modal.h"

namespace App::Level {

Level::Level(std::shared_ptr<Corvel::Navigation::Queue::QueueNavigator> modalNavigator,
             std::shared_ptr<Game::IGameService> gameService, std::shared_ptr<Kiln::SignalBus> signalBus,
             std::shared_ptr<Configs::Level::LevelConfig> levelConfig,
             std::shared_ptr<Services::Audio::IAudioService> audioService,
             std::shared_ptr<Services::Vibration::IVibrationService> vibrationService,
             std::shared_ptr<Game::LevelClock> clock)
    : _modalNavigator(std::move(modalNavigator)),
      _gameService(std::move(gameService)),
      _audioService(std::move(audioService)),
      _vibrationService(std::move(vibrationService)),
      _clock(std::move(clock)) {
  _ballExplodedSubscription =
      signalBus->Subscribe<BallExplodedSignal>([this](const BallExplodedSignal&) { HandleBallExplosion(); });
  _ballOnBottomSubscription =
      signalBus->Subscribe<BallOnBottomSignal>([this](const BallOnBottomSignal&) { HandlePlayerBallOnFinish(); });
  _cameraOnFinishSubscription =
      signalBus->Subscribe<CameraOnFinishSignal>([this](const CameraOnFinishSignal&) { HandleCameraOnFinish(); });
  // Without explosive balls the total is 0, and a verdict with no bursts is then a win, since 0 is
  // not below 0.
  _explosionBallsCount = CountExplosiveBalls(*levelConfig);
}

int32_t Level::CountExplosiveBalls(const Configs::Level::LevelConfig& level) {
  int32_t count = 0;
  // LevelGenerator::Build creates one ball from each of these records, so the total matches the
  // balls placed. Platforms with 2, 0 and 3 records give 5.
  for (const auto& platform : level.platforms) count += static_cast<int32_t>(platform.balls.size());
  return count;
}

void Level::Tick() {
  if (!_shouldStartTimer || (_clock && _clock->IsPaused())) return;
  // The tick that takes the timer below zero still returns here, so the verdict falls on the next
  // unpaused tick and a burst in between still counts.
  if (_timer >= 0.0f) {
    _timer -= Game::LevelClock::DeltaTimeOf(_clock.get());
    return;
  }
  if (_explodedBallsCount < _explosionBallsCount) {
    Kiln::Log::Info("Level lost: " + std::to_string(_explodedBallsCount) + " of " +
                          std::to_string(_explosionBallsCount) + " explosive balls burst");
    auto modal = _modalNavigator->Enqueue<UI::Modals::RestartLevelModal>();
    modal->Initialize(_explodedBallsCount, _explosionBallsCount);
    _ballExplodedSubscription.Reset();
  } else {
    Kiln::Log::Info("Level won: all " + std::to_string(_explosionBallsCount) + " explosive balls burst");
    _gameService->FinishLevel();
    _modalNavigator->Enqueue<UI::Modals::NextLevelModal>();
    _ballOnBottomSubscription.Reset();
  }
  _cameraOnFinishSubscription.Reset();
  // The timer stays below zero after a verdict; without clearing this flag every following tick
  // would decide again and queue another modal.
  _shouldStartTimer = false;
  _decided = true;
}

void Level::LateDispose() {
  // Tick may have reset some of these already, so this relies on Reset being repeatable.
  _ballExplodedSubscription.Reset();
  _ballOnBottomSubscription.Reset();
  _cameraOnFinishSubscription.Reset();
}

void Level::HandleBallExplosion() {
  _explodedBallsCount += 1;
  Kiln::Log::Info("Explosive ball burst (" + std::to_string(_explodedBallsCount) + " of " +
                        std::to_string(_explosionBallsCount) + ")");
  Services::Audio::AudioSourceType type = _ballExplosionSources[Kiln::Random::RangeInt(0, 2)];
  if (auto source = _audioService->GetSource(type)) source->Play();
  // Only the burst that makes the two counts equal arms the timer; earlier and later ones just
  // raise the count.
  if (_explodedBallsCount == _explosionBallsCount) ArmTimer(kAllBallsExplodedTimer);
}

void Level::HandlePlayerBallOnFinish() { ArmTimer(kBallOnBottomTimer); }

void Level::HandleCameraOnFinish() { ArmTimer(kCameraOnFinishTimer); }

void Level::ArmTimer(float seconds) {
  _shouldStartTimer = true;
  // With the timer still at 3, an argument of 5 is dropped; once a verdict has left it at, say,
  // -0.01, the argument is taken.
  if (_timer <= 0.0f) _timer = seconds;
}

}  // namespace App::Level
