#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "configs/level/level_config.h"
#include "game/player/camera_follow.h"
#include "game/player/level_signals.h"
#include "game/player/player_ball.h"
#include "game/player/trajectory.h"
#include "platform/di/signal_bus_installer.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "support/test_engine.h"

namespace PlayerTests {

using namespace Kiln;
using App::Player::CameraFollow;
using App::Player::PlayerBall;
using App::Player::Trajectory;

struct LevelSceneOptions {
  float cameraY = 0.0f;
  Vec2 ballPosition{0.0f, 0.0f};
  float smoothSpeed = 4.0f;
  // The level scene builds the ball kinematic; the ball makes itself so in any case.
  BodyType builtAs = BodyType::Kinematic;
};

// A level scene with what the player folder needs: a main camera with CameraFollow, the player
// ball with its Trajectory, the level's LevelConfig (platforms at y -3 and -6) and the signal bus
// with the level signals, counted as they fire. Screen: 720x1280 px over 10 world units, so
// 128 px per unit, with the camera at the origin at the start.
class LevelSceneTest : public ::testing::Test {
 protected:
  static constexpr float kPixelsPerUnit = 128.0f;

  void Load(LevelSceneOptions options = {}) {
    engine->Scenes().RegisterScene("Level", 2, [this, options](Scene& scene, Container& container) {
      SignalBusInstaller::Install(container);
      auto bus = container.Resolve<SignalBus>();
      bus->DeclareSignal<App::Level::BallExplodedSignal>(true);
      bus->DeclareSignal<App::Level::BallOnBottomSignal>(true);
      bus->DeclareSignal<App::Level::PlayerBallStartMoveSignal>(true);
      bus->DeclareSignal<App::Level::CameraOnFinishSignal>(true);
      subscriptions.push_back(bus->Subscribe<App::Level::PlayerBallStartMoveSignal>([this](auto&) { ++startMoves; }));
      subscriptions.push_back(bus->Subscribe<App::Level::BallOnBottomSignal>([this](auto&) { ++ballOnBottom; }));
      subscriptions.push_back(bus->Subscribe<App::Level::CameraOnFinishSignal>([this](auto&) { ++cameraOnFinish; }));

      auto level = std::make_shared<Configs::Level::LevelConfig>();
      level->platforms.resize(2);
      level->platforms[0].position = {1.0f, -3.0f};
      level->platforms[1].position = {-1.0f, -6.0f};
      container.BindInstance(level);

      GameObject& ballObject = GameObject::Create("PlayerBall", scene);
      ballObject.GetTransform().SetPosition({options.ballPosition, 0.0f});
      // As the level scene builds it: waiting kinematic until launched.
      rigidbody = &ballObject.AddComponent<Rigidbody2D>();
      rigidbody->SetBodyType(options.builtAs);
      ballObject.AddComponent<CircleCollider2D>().SetRadius(0.25f);
      dots = &GameObject::Create("Dots", scene);
      trajectory = &ballObject.AddComponent<Trajectory>();
      trajectory->SetDotsNumber(5);
      trajectory->SetDotScales(0.5f, 1.0f);
      trajectory->SetDotSpacing(0.1f);
      trajectory->SetDotsParent(dots);
      trajectory->SetDotTemplate(dotTemplate);
      ball = &ballObject.AddComponent<PlayerBall>();

      GameObject& cameraObject = GameObject::Create("Main Camera", scene);
      cameraObject.GetTransform().SetPosition({0.0f, options.cameraY, -10.0f});
      cameraObject.AddComponent<Camera>();
      follow = &cameraObject.AddComponent<CameraFollow>(
          CameraFollow::Settings{.target = &ballObject.GetTransform(), .smoothSpeed = options.smoothSpeed});
      camera = &cameraObject.GetTransform();
    });
    engine->Scenes().LoadSceneAsync("Level", LoadSceneMode::Single);
  }

  // The screen point of a world point while the camera is still at the origin.
  static Vec2 Screen(Vec2 world) { return {360.0f + world.x * kPixelsPerUnit, 640.0f - world.y * kPixelsPerUnit}; }

  void Touch(TouchAction action, Vec2 world) {
    engine->Input().InjectTouch(action, 0, Screen(world));
    engine->RunFrame();
  }

  TestSupport::TestEngine engine;
  std::shared_ptr<GameObject> dotTemplate{GameObject::CreateTemplate("Dot")};
  Rigidbody2D* rigidbody = nullptr;
  Trajectory* trajectory = nullptr;
  PlayerBall* ball = nullptr;
  GameObject* dots = nullptr;
  CameraFollow* follow = nullptr;
  Transform* camera = nullptr;
  std::vector<Kiln::Subscription> subscriptions;
  int startMoves = 0;
  int ballOnBottom = 0;
  int cameraOnFinish = 0;
};

}  // namespace PlayerTests
