#pragma once

#include <memory>

#include "game/level/explosive_ball.h"
#include "game/level/platform_factory.h"
#include "configs/level/level_config.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace App::Player {
class PlayerBall;
}

namespace App::Level {

// Turns the level's configuration into objects when the level scene starts: fits the walls,
// floor, ball checker and water to the camera's view and the lowest platform, places the player
// ball and builds the platforms with their explosive balls.
class LevelGenerator : public Kiln::ComponentOf<LevelGenerator> {
 public:
  // Height given to the walls when the lowest platform lies at y = 0 (a box needs a size).
  static constexpr float kMinWallHeight = 0.01f;
  // Explosive balls sit this far above their platform's centre.
  static constexpr float kBallHeightAbovePlatform = 0.51f;

  struct Bounds {
    Kiln::BoxCollider2D* leftWall = nullptr;
    Kiln::BoxCollider2D* rightWall = nullptr;
    Kiln::BoxCollider2D* floor = nullptr;
    Kiln::BoxCollider2D* ballChecker = nullptr;
    Kiln::Transform* waterTransform = nullptr;
  };

  LevelGenerator() = default;
  explicit LevelGenerator(const Bounds& bounds) : _bounds(bounds) {}

  // Takes the level's configuration, the explosive-ball and platform factories
  // and the scene's player ball.
  void Construct(Kiln::Container& container) override;
  // Runs SetupWalls and the build, before the level's first update. (Not at Awake: the scene
  // wakes its root objects while walking their list, which must not grow under it.)
  void Start() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

  // The smallest y over the level's platforms; 0 for a level without platforms.
  static float LowestPlatformY(const Configs::Level::LevelConfig& level);

  void SetupWalls();
  void Build();

 private:
  Bounds _bounds;
  std::shared_ptr<Configs::Level::LevelConfig> _levelConfig;
  std::shared_ptr<ExplosiveBall::Factory> _explosiveBallFactory;
  std::shared_ptr<PlatformFactory> _platformFactory;
  std::shared_ptr<App::Player::PlayerBall> _playerBall;
};

}  // namespace App::Level
