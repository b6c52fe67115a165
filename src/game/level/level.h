#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/game_service_interface.h"
#include "game/level_clock.h"
#include "configs/level/level_config.h"
#include "navigation/queue/queue_navigator.h"
#include "platform/di/lifecycle_hooks.h"
#include "platform/di/signal_bus.h"
#include "services/audio/audio_service_interface.h"
#include "services/vibration/vibration_service_interface.h"

namespace App::Level {


// The referee of one level: counts the bursts and, after a countdown that the last burst, the
// player ball reaching the bottom or the camera finishing starts, records a won level and shows
// the next-level modal, or shows the restart modal with the burst count. The countdown runs on
// the level's clock: it stands still, and nothing is decided, while the level is paused.
//
// Two rules of the countdown look like slips and are not:
// - The countdown starts at kStartTimer and a trigger only sets its own time once a countdown
//   has run out, so the first countdown of a level always lasts 3 s whatever armed it, and a
//   later trigger never extends a running one.
// - A decision removes only some subscriptions: a lost level keeps hearing BallOnBottomSignal
//   and a won one BallExplodedSignal. A later trigger of the kept one arms a fresh countdown
//   (its own 5 s) and the decision is taken, and its modal shown, again.
class Level : public Kiln::ITickable, public Kiln::ILateDisposable {
 public:
  static constexpr float kStartTimer = 3.0f;
  static constexpr float kAllBallsExplodedTimer = 5.0f;
  static constexpr float kBallOnBottomTimer = 5.0f;
  static constexpr float kCameraOnFinishTimer = 2.0f;

  Level(std::shared_ptr<Corvel::Navigation::Queue::QueueNavigator> modalNavigator,
        std::shared_ptr<Game::IGameService> gameService, std::shared_ptr<Kiln::SignalBus> signalBus,
        std::shared_ptr<Configs::Level::LevelConfig> levelConfig, std::shared_ptr<Services::Audio::IAudioService> audioService,
        std::shared_ptr<Services::Vibration::IVibrationService> vibrationService,
        std::shared_ptr<Game::LevelClock> clock = nullptr);

  // The number of explosive balls over all platforms of the level.
  static int32_t CountExplosiveBalls(const Configs::Level::LevelConfig& level);

  void Tick() override;
  void LateDispose() override;

  int32_t ExplodedBallsCount() const { return _explodedBallsCount; }
  // The countdown has run out once and the level's result is shown.
  bool IsDecided() const { return _decided; }

 private:
  void HandleBallExplosion();
  void HandlePlayerBallOnFinish();
  void HandleCameraOnFinish();
  // Starts the countdown; a countdown that has not run out keeps its time.
  void ArmTimer(float seconds);

  std::shared_ptr<Corvel::Navigation::Queue::QueueNavigator> _modalNavigator;
  std::shared_ptr<Game::IGameService> _gameService;
  std::shared_ptr<Services::Audio::IAudioService> _audioService;
  std::shared_ptr<Services::Vibration::IVibrationService> _vibrationService;
  std::shared_ptr<Game::LevelClock> _clock;
  int32_t _explodedBallsCount = 0;
  int32_t _explosionBallsCount = 0;
  float _timer = kStartTimer;
  bool _shouldStartTimer = false;
  bool _decided = false;
  std::array<Services::Audio::AudioSourceType, 3> _ballExplosionSources{
      Services::Audio::AudioSourceType::BallExplosion1, Services::Audio::AudioSourceType::BallExplosion2,
      Services::Audio::AudioSourceType::BallExplosion3};
  Kiln::Subscription _ballExplodedSubscription;
  Kiln::Subscription _ballOnBottomSubscription;
  Kiln::Subscription _cameraOnFinishSubscription;
};

}  // namespace App::Level
