#pragma once

#include <memory>

#include "game/level/platform_factory.h"
#include "platform/di/container.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace App::Player {
class PlayerBall;
}

namespace App::Level {

// Composes the level scene's container: the level signals, the referee, the scene's player ball
// and the factories of the authored templates (spawned ball, explosive ball, one per platform
// type).
class LevelInstaller {
 public:
  struct Authored {
    App::Player::PlayerBall* playerBall = nullptr;
    std::shared_ptr<const Kiln::GameObject> spawnedBallTemplate;
    std::shared_ptr<const Kiln::GameObject> explosiveBallTemplate;
    // The template of every platform type.
    PlatformFactory::Templates platformTemplates;
  };

  explicit LevelInstaller(Authored authored) : _authored(std::move(authored)) {}

  // The binding step, run while the scene's container is built. Needs the scene's signal bus and
  // the modal navigator bound first; factories make their objects in `scene`.
  void InstallBindings(Kiln::Scene& scene, Kiln::Container& container);

 private:
  void BindFactories(Kiln::Scene& scene, Kiln::Container& container);

  Authored _authored;
};

}  // namespace App::Level
