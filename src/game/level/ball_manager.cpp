/*
 * Answers each explosion signal by creating a configured number of balls, each moved to the burst
 * before OnSpawnBall runs. Construct fetches the count and the factory before it subscribes, so
 * the handler finds both ready.
 */
#include "game/level/ball_manager.h"

#include "configs/game_config.h"
#include "game/player/level_signals.h"

namespace App::Level {

void BallManager::Construct(Kiln::Container& container) {
  _ballsCount = container.Resolve<Configs::GameConfig>()->spawnBallsCount;
  _spawnedBallFactory = container.Resolve<SpawnedBall::Factory>();
  _subscription = container.Resolve<Kiln::SignalBus>()->Subscribe<BallExplodedSignal>(
      [this](const BallExplodedSignal& signal) { HandleBallExplosion(signal); });
}

void BallManager::LateDispose() { _subscription.Reset(); }

void BallManager::HandleBallExplosion(const BallExplodedSignal& signal) {
  for (int32_t i = 0; i < _ballsCount; ++i) {
    SpawnedBall& ball = _spawnedBallFactory->Create();
    ball.GetTransform().SetPosition(signal.BallExplosionPosition);
    ball.OnSpawnBall();
  }
}

}  // namespace App::Level
