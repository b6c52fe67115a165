#pragma once

#include <cstdint>
#include <memory>

#include "game/level/spawned_ball.h"
#include "game/player/level_signals.h"
#include "platform/di/lifecycle_hooks.h"
#include "platform/di/signal_bus.h"
#include "platform/scene/component.h"

namespace App::Level {

// Throws out the shower of small balls of every burst, at the position of the ball that caused it.
class BallManager : public Kiln::ComponentOf<BallManager>, public Kiln::ILateDisposable {
 public:
  // Takes the game configuration, the spawned-ball factory and the scene's signal bus.
  void Construct(Kiln::Container& container) override;
  void LateDispose() override;

 private:
  void HandleBallExplosion(const BallExplodedSignal& signal);

  std::shared_ptr<SpawnedBall::Factory> _spawnedBallFactory;
  int32_t _ballsCount = 0;
  // Ends with the object even when no container runs the late-dispose hook.
  Kiln::Subscription _subscription;
};

}  // namespace App::Level
