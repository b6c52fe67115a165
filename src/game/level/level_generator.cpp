/*
 * Fits the scene's authored bounds to the camera and the level data, then fills the scene from the
 * level's records. Construct only gathers the configuration, the factories and the player ball;
 * Start does the work, bounds first. Build creates new objects on each call, so a second call
 * would double the level.
 */
#include "game/level/level_generator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/player/player_ball.h"
#include "platform/render/camera.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"

namespace App::Level {

using Kiln::Vec2;
using Kiln::Vec3;

void LevelGenerator::Construct(Kiln::Container& container) {
  _levelConfig = container.Resolve<Configs::Level::LevelConfig>();
  _explosiveBallFactory = container.Resolve<ExplosiveBall::Factory>();
  _platformFactory = container.Resolve<PlatformFactory>();
  _playerBall = container.Resolve<App::Player::PlayerBall>();
}

void LevelGenerator::Start() {
  SetupWalls();
  Build();
}

float LevelGenerator::LowestPlatformY(const Configs::Level::LevelConfig& level) {
  if (level.platforms.empty()) return 0.0f;
  // Starting from the first platform rather than 0 keeps the result right when all lie above 0:
  // heights 4 and 2 give 2.
  float minY = level.platforms.front().position.y;
  for (const auto& platform : level.platforms) minY = std::min(minY, platform.position.y);
  return minY;
}

void LevelGenerator::SetupWalls() {
  const Kiln::Camera* camera = Kiln::Camera::Main();
  if (!camera) throw std::logic_error("LevelGenerator needs a live main camera to fit the walls to");
  float minY = LowestPlatformY(*_levelConfig);
  // A half height of 5 at an aspect of 0.5 gives a half width of 2.5.
  float halfWidth = camera->OrthographicHalfHeight() * camera->Aspect();
  // The height is the distance of the lowest platform from y = 0: a lowest y of -20 gives walls 20
  // high.
  float wallHeight = std::max(std::fabs(minY), kMinWallHeight);

  auto place = [](Kiln::BoxCollider2D& box, float x, float y) {
    box.GetTransform().SetPosition(Vec3(x, y, 0.0f));
  };
  Kiln::BoxCollider2D& left = *_bounds.leftWall;
  Kiln::BoxCollider2D& right = *_bounds.rightWall;
  // Puts the wall's inner face on the edge of the view, for a box centred on its object at scale
  // 1: with a half width of 2.5 and a wall 1 wide, the centre goes to x = -3.
  place(left, -0.5f * left.Size().x - halfWidth, left.GetTransform().Position().y);
  place(right, halfWidth + 0.5f * right.Size().x, right.GetTransform().Position().y);
  left.SetSize({left.Size().x, wallHeight});
  right.SetSize({right.Size().x, wallHeight});

  Kiln::BoxCollider2D& floor = *_bounds.floor;
  floor.SetSize({halfWidth, floor.Size().y});
  // For a lowest platform at -20 the checker ends up at -21, the water at -23 and the floor at
  // -25, so a falling ball comes to the checker first.
  place(floor, floor.GetTransform().Position().x, minY - 5.0f);

  Kiln::BoxCollider2D& checker = *_bounds.ballChecker;
  checker.SetSize({halfWidth, checker.Size().y});
  place(checker, checker.GetTransform().Position().x, minY - 1.0f);

  _bounds.waterTransform->SetPosition(Vec3(0.0f, minY - 3.0f, 1.0f));
}

void LevelGenerator::Build() {
  _playerBall->GetTransform().SetPosition(_levelConfig->playerBallPosition);

  for (const Configs::Level::Platform& record : _levelConfig->platforms) {
    Kiln::Transform& platform = _platformFactory->Create(record.type).GetTransform();
    platform.SetPosition(Vec3(record.position.x, record.position.y, 0.0f));
    // Only the turn about z shows in the plane; x and y are kept with it as authored.
    Vec3 euler = platform.LocalEulerAngles();
    // The record's turn is added to the template's own: 90 degrees in the template and 15 in the
    // record give 105.
    platform.SetLocalEulerAngles(euler + record.rotation);
    Vec3 scale = platform.LocalScale();
    // Scale multiplies the template's instead of replacing it, so a record of 1 on each axis
    // leaves the template's size as it is.
    platform.SetLocalScale(Vec3(scale.x * record.scale.x, scale.y * record.scale.y, scale.z * record.scale.z));

    for (const Configs::Level::Ball& ball : record.balls) {
      // The offset runs along world x from the platform's centre; its turn and scale play no part.
      // A platform at (2, -4) with an offset of 0.5 puts the ball at (2.5, -3.49).
      _explosiveBallFactory->Create().GetTransform().SetPosition(
          Vec3(record.position.x + ball.offset, record.position.y + kBallHeightAbovePlatform, 0.0f));
    }
  }
}

void LevelGenerator::RemapReferences(const Kiln::CloneMap& map) {
  _bounds.leftWall = map.Map(_bounds.leftWall);
  _bounds.rightWall = map.Map(_bounds.rightWall);
  _bounds.floor = map.Map(_bounds.floor);
  _bounds.ballChecker = map.Map(_bounds.ballChecker);
  // The transform is found through its owning object, and Owner() is called on the pointer, hence
  // the null check.
  if (_bounds.waterTransform) _bounds.waterTransform = &map.Map(&_bounds.waterTransform->Owner())->GetTransform();
}

}  // namespace App::Level
