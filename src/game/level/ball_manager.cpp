#include "game/level/ball_manager.h"

#include "configs/game_config.h"
#include "game/player/level_signals.h"

namespace App::Level {

void BallManager::Construct(Kiln::Container& container) {
  _ballsCount = container.Resolve<Configs::GameConfig>()->spawnBallsCount;
  _spawnedBallFactory = container.Resolve<SpawnedBall::Factory>();
  _signalBus = container.Resolve<Kiln::SignalBus>();
  _subscription = _signalBus->Subscribe<BallExplodedSignal>(
      [this](const BallExplodedSignal& signal) { HandleBallExplosion(signal); });
}

void BallManager::LateDispose() {
  if (_signalBus) _signalBus->Unsubscribe(_subscription);
}

void BallManager::HandleBallExplosion(const BallExplodedSignal& signal) {
  for (int32_t i = 0; i < _ballsCount; ++i) {
    SpawnedBall& ball = _spawnedBallFactory->Create();
    ball.GetTransform().SetPosition(signal.BallExplosionPosition);
    ball.OnSpawnBall();
  }
}

}  // namespace App::Level
