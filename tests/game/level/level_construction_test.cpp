/*
 * Builds small scenes by hand to check how a level config is turned into platforms, balls and
 * bounds, how a spawned ball is thrown and tinted, and how LevelManager counts bursts and moves to
 * the next scene. For the generator, BuildGeneratorScene makes the objects and factories it works
 * on, and Build binds a config and loads that scene. The remaining tests register simpler scenes
 * of their own. Scenes load asynchronously, so the engine has to run after each request before the
 * scene is inspected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/level/bouncy_platform.h"
#include "game/level/explosive_ball.h"
#include "game/level/level_generator.h"
#include "game/level/level_manager.h"
#include "game/level/platform.h"
#include "game/level/spawned_ball.h"
#include "configs/level/level_config.h"
#include "game/player/player_ball.h"
#include "game/player/trajectory.h"
#include "platform/di/signal_bus_installer.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_engine.h"

namespace LevelTests {
namespace {

using Kiln::BoxCollider2D;
using Kiln::GameObject;
using Kiln::Vec2;
using Kiln::Vec3;
using Configs::Level::LevelConfig;
using Configs::Level::PlatformType;

// Half the height of the view; multiplied by the camera's aspect it gives half the width.
constexpr float kCameraSize = 5.0f;
// Starting height of the four boxes. The walls should keep it, while the floor and the ball
// checker are moved relative to the lowest platform.
constexpr float kWallY = -4.0f;
// The axes differ so that a test can tell a multiplied scale from a replaced one.
constexpr Vec3 kPlatformTemplateScale{2.0f, 1.0f, 1.0f};

// T is the component that marks the template, so a search for T later tells which template a
// platform was built from. The result is shared and const, as several platform kinds may use one
// template.
template <class T>
std::shared_ptr<const GameObject> MarkedTemplate(const char* name, Vec3 scale) {
  auto object = GameObject::CreateTemplate(name);
  object->GetTransform().SetLocalScale(scale);
  object->AddComponent<BoxCollider2D>();
  object->AddComponent<T>();
  return std::shared_ptr<const GameObject>(std::move(object));
}

// A scene with just what the level generator works on: camera, bounds, water, player ball and
// the factories of hand-made templates.
void BuildGeneratorScene(Kiln::Scene& scene, Kiln::Container& container) {
  Kiln::SignalBusInstaller::Install(container);
  GameObject::Create("Camera", scene).AddComponent<Kiln::Camera>().orthographicSize = kCameraSize;

  auto box = [&](const char* name) -> BoxCollider2D& {
    GameObject& object = GameObject::Create(name, scene);
    // An x other than zero shows which objects keep their own x: the floor and the checker do, the
    // walls get a new one.
    object.GetTransform().SetPosition({0.5f, kWallY, 0.0f});
    return object.AddComponent<BoxCollider2D>();
  };
  // Plain pointers to objects that the scene owns.
  App::Level::LevelGenerator::Bounds bounds;
  bounds.leftWall = &box("LeftWall");
  bounds.rightWall = &box("RightWall");
  bounds.floor = &box("Floor");
  bounds.ballChecker = &box("BallChecker");
  bounds.waterTransform = &GameObject::Create("Water", scene).GetTransform();

  GameObject& ball = GameObject::Create("PlayerBall", scene);
  ball.AddComponent<Kiln::Rigidbody2D>().SetBodyType(Kiln::BodyType::Kinematic);
  ball.AddComponent<Kiln::CircleCollider2D>();
  ball.AddComponent<App::Player::Trajectory>();
  auto& playerBall = ball.AddComponent<App::Player::PlayerBall>();
  // The scene owns the component, so the shared pointer gets a deleter that does nothing. The
  // default one would delete the ball a second time.
  container.Bind<App::Player::PlayerBall>().FromInstance(
      std::shared_ptr<App::Player::PlayerBall>(&playerBall, [](App::Player::PlayerBall*) {}));

  auto explosive = GameObject::CreateTemplate("ExplosiveBall");
  explosive->AddComponent<Kiln::CircleCollider2D>().SetRadius(0.35f);
  explosive->AddComponent<App::Level::ExplosiveBall>();
  container.BindInstance(std::make_shared<App::Level::ExplosiveBall::Factory>(
      std::shared_ptr<const GameObject>(std::move(explosive)), scene, container));
  // One template serves both the Bouncy and the Moving kind below, so both turn up as
  // BouncyPlatform in a search.
  auto bouncy = MarkedTemplate<App::Platform::BouncyPlatform>("BouncyPlatform", {1.0f, 1.0f, 1.0f});
  container.BindInstance(std::make_shared<App::Level::PlatformFactory>(
      App::Level::PlatformFactory::Templates{
          {PlatformType::Static, MarkedTemplate<App::Platform::Platform>("StaticPlatform", kPlatformTemplateScale)},
          {PlatformType::Bouncy, bouncy},
          {PlatformType::Moving, bouncy}},
      scene, container));

  // The generator is added last, when the camera, the bounds, the player ball and the factories
  // are all in place.
  GameObject::Create("Level", scene).AddComponent<App::Level::LevelGenerator>(bounds);
}

class LevelGeneratorTest : public ::testing::Test {
 protected:
  // This only registers the builder; the scene is made when Build loads it, so a test can prepare
  // its config first.
  void SetUp() override { engine->Scenes().RegisterScene("Generated", 0, BuildGeneratorScene); }

  // Loads the scene with this config bound in its container. The lambda captures the shared
  // pointer by value, which keeps the config alive until the deferred load runs, and the frame
  // afterwards carries the load out.
  void Build(std::shared_ptr<LevelConfig> level) {
    engine->Scenes().LoadSceneAsync("Generated", Kiln::LoadSceneMode::Single,
                                    [level](Kiln::Container& c) { c.BindInstance(level); });
    engine->RunFrame();
  }

  // Each offset becomes one ball on the platform, and no offsets means no balls. Rotation and
  // scale keep the config's defaults unless the test sets them afterwards.
  static Configs::Level::Platform MakePlatform(PlatformType type, Vec2 position, std::vector<float> offsets = {}) {
    Configs::Level::Platform platform;
    platform.type = type;
    platform.position = position;
    for (float offset : offsets) platform.balls.push_back({offset});
    return platform;
  }

  // The result is dereferenced unchecked, so the name must belong to a root object of the active
  // scene.
  GameObject& Root(const char* name) { return *engine->Scenes().ActiveScene()->FindRoot(name); }

  // Results are gathered root by root, and tests that index into them rely on that order matching
  // the order in the config.
  template <class T>
  std::vector<T*> FindAll() {
    std::vector<T*> found;
    for (auto& root : engine->Scenes().ActiveScene()->Roots()) root->GetComponentsInChildren(found, true);
    return found;
  }

  TestSupport::TestEngine engine;
};

TEST_F(LevelGeneratorTest, BoundsFollowTheViewAndTheLowestPlatform) {
  auto level = std::make_shared<LevelConfig>();
  level->platforms = {MakePlatform(PlatformType::Static, {0.0f, 3.0f}), MakePlatform(PlatformType::Static, {1.0f, 1.5f})};
  Build(level);

  float halfWidth = kCameraSize * Kiln::Camera::Main()->Aspect();
  BoxCollider2D& left = *Root("LeftWall").GetComponent<BoxCollider2D>();
  BoxCollider2D& right = *Root("RightWall").GetComponent<BoxCollider2D>();
  // All platforms above y = 0: the walls are as high as the distance from 0 to the lowest one.
  EXPECT_FLOAT_EQ(left.Size().y, 1.5f);
  EXPECT_FLOAT_EQ(right.Size().y, 1.5f);
  // The wall's centre stands half a unit outside the edge of the view. With an aspect of 0.5 the
  // half width is 2.5, and the walls would be at -3 and +3.
  EXPECT_FLOAT_EQ(left.GetTransform().Position().x, -0.5f - halfWidth);
  EXPECT_FLOAT_EQ(right.GetTransform().Position().x, halfWidth + 0.5f);
  EXPECT_FLOAT_EQ(left.GetTransform().Position().y, kWallY);

  BoxCollider2D& floor = *Root("Floor").GetComponent<BoxCollider2D>();
  EXPECT_FLOAT_EQ(floor.Size().x, halfWidth);
  // The heights are measured from the lowest platform, here 1.5: the floor is 5 below it at -3.5,
  // the checker 1 below at 0.5 and the water 3 below at -1.5.
  EXPECT_EQ(floor.GetTransform().Position(), Vec3(0.5f, 1.5f - 5.0f, 0.0f));
  BoxCollider2D& checker = *Root("BallChecker").GetComponent<BoxCollider2D>();
  EXPECT_EQ(checker.GetTransform().Position(), Vec3(0.5f, 1.5f - 1.0f, 0.0f));
  EXPECT_EQ(Root("Water").GetTransform().Position(), Vec3(0.0f, 1.5f - 3.0f, 1.0f));
}

TEST_F(LevelGeneratorTest, PlacesThePlayerBallAndBuildsPlatformsFromTheirTemplates) {
  auto level = std::make_shared<LevelConfig>();
  level->playerBallPosition = {-1.0f, 4.0f, 0.0f};
  level->platforms = {MakePlatform(PlatformType::Static, {0.0f, -1.0f}), MakePlatform(PlatformType::Moving, {2.0f, -3.0f}),
                      MakePlatform(PlatformType::Bouncy, {-2.0f, -5.0f})};
  Build(level);

  EXPECT_EQ(Root("PlayerBall").GetTransform().Position(), Vec3(-1.0f, 4.0f, 0.0f));
  EXPECT_EQ(FindAll<App::Platform::Platform>().size(), 1u);
  std::vector<App::Platform::BouncyPlatform*> bouncy = FindAll<App::Platform::BouncyPlatform>();
  ASSERT_EQ(bouncy.size(), 2u);
  // The moving kind takes the bouncy template and stays where it was put.
  engine->Advance(1.0);
  // Index 0 is the Moving platform, because it comes before the Bouncy one in the config.
  EXPECT_EQ(bouncy[0]->GetTransform().Position(), Vec3(2.0f, -3.0f, 0.0f));
}

TEST_F(LevelGeneratorTest, RotatedPlatformKeepsItsBallsOnAHorizontalLineAbove) {
  auto level = std::make_shared<LevelConfig>();
  level->platforms = {MakePlatform(PlatformType::Static, {1.0f, -2.0f}, {-0.8f, 0.8f})};
  level->platforms[0].rotation = {0.0f, 0.0f, 30.0f};
  // A stretched platform on top of the rotation, so that a ball inheriting either one would miss
  // the values below.
  level->platforms[0].scale = {1.5f, 2.0f, 1.0f};
  Build(level);

  App::Platform::Platform& platform = *FindAll<App::Platform::Platform>().at(0);
  EXPECT_FLOAT_EQ(platform.GetTransform().Rotation(), 30.0f);
  std::vector<App::Level::ExplosiveBall*> balls = FindAll<App::Level::ExplosiveBall>();
  ASSERT_EQ(balls.size(), 2u);
  // 1.0 - 0.8 = 0.2 and 1.0 + 0.8 = 1.8. Had the offsets turned with the platform, each would
  // shrink to about 0.69 sideways, and the two heights would differ by 0.8.
  EXPECT_FLOAT_EQ(balls[0]->GetTransform().Position().x, 0.2f);
  EXPECT_FLOAT_EQ(balls[1]->GetTransform().Position().x, 1.8f);
  for (auto* ball : balls) EXPECT_FLOAT_EQ(ball->GetTransform().Position().y, -2.0f + 0.51f);
  EXPECT_EQ(balls[0]->GetTransform().LocalScale(), Vec3(1.0f, 1.0f, 1.0f));
}

TEST_F(LevelGeneratorTest, PlatformScaleMultipliesTheTemplateScale) {
  auto level = std::make_shared<LevelConfig>();
  level->platforms = {MakePlatform(PlatformType::Static, {0.0f, -2.0f})};
  level->platforms[0].scale = {3.0f, 0.5f, 1.0f};
  Build(level);
  // Axis by axis, template times config: 2 * 3 = 6, 1 * 0.5 = 0.5 and 1 * 1 = 1.
  EXPECT_EQ(FindAll<App::Platform::Platform>().at(0)->GetTransform().LocalScale(), Vec3(6.0f, 0.5f, 1.0f));
}

TEST(SpawnedBallTest, OnSpawnBallThrowsWithinTheBoundsAndTintsFromThePalette) {
  TestSupport::TestEngine engine;
  const std::vector<Kiln::Color> palette = {Kiln::Color::FromHex(0xFF0000), Kiln::Color::FromHex(0x00FF00)};
  // An empty scene is enough, as the ball only needs one to be created in.
  engine->Scenes().RegisterScene("Spawn", 0, [](Kiln::Scene&, Kiln::Container&) {});
  engine->Scenes().LoadSceneAsync("Spawn", Kiln::LoadSceneMode::Single);
  engine->RunFrame();

  GameObject& ball = GameObject::Create("Ball", *engine->Scenes().ActiveScene());
  ball.AddComponent<Kiln::Rigidbody2D>();
  ball.AddComponent<Kiln::CircleCollider2D>();
  auto& sprite = ball.AddComponent<Kiln::SpriteRenderer>();
  // Added after the sprite, because it takes a pointer to it.
  auto& spawned = ball.AddComponent<App::Level::SpawnedBall>(10.0f, 10.0f, &sprite, palette);

  // The starting values lie outside the allowed ranges, so the first throw replaces all four.
  float minUp = 100, maxUp = -100, minSide = 100, maxSide = -100;
  int tints[2] = {};
  // The throws are random, so the spread checks below rest on the number of draws. If the draws
  // are even, one misses the lowest twentieth of the sideways range with a chance of 0.95, and 400
  // in a row do so about once in a billion runs.
  for (int i = 0; i < 400; ++i) {
    spawned.OnSpawnBall();
    Vec2 v = ball.GetComponent<Kiln::Rigidbody2D>()->Velocity();
    minUp = std::min(minUp, v.y);
    maxUp = std::max(maxUp, v.y);
    minSide = std::min(minSide, v.x);
    maxSide = std::max(maxSide, v.x);
    ASSERT_TRUE(sprite.color == palette[0] || sprite.color == palette[1]);
    ++tints[sprite.color == palette[0] ? 0 : 1];
  }
  // Upward speed stays between 5 and 10, so a ball is always thrown up, while the sideways speed
  // may take either sign.
  EXPECT_GE(minUp, 5.0f);
  EXPECT_LE(maxUp, 10.0f);
  EXPECT_GE(minSide, -10.0f);
  EXPECT_LE(maxSide, 10.0f);
  // The draws spread over the ranges and the palette.
  EXPECT_LT(minUp, 5.5f);
  EXPECT_GT(maxUp, 9.5f);
  EXPECT_LT(minSide, -9.0f);
  EXPECT_GT(maxSide, 9.0f);
  EXPECT_GT(tints[0], 0);
  EXPECT_GT(tints[1], 0);
}

class LevelManagerTest : public ::testing::Test {
 protected:
  // The manager gets no authored balls or stars, so it counts as finished from the start.
  static void BuildWatchingScene(Kiln::Scene& scene, Kiln::Container&) {
    GameObject::Create("LevelManager", scene).AddComponent<App::Level::LevelManager>();
  }
  TestSupport::TestEngine engine;
};

TEST_F(LevelManagerTest, WithoutExplosiveBallsLoadsTheNextSceneAfterTheTransitions) {
  engine->Scenes().RegisterScene("First", 0, BuildWatchingScene);
  // The second argument is the scene's place in the build order, which decides what comes next
  // after index 0.
  engine->Scenes().RegisterScene("Second", 1, [](Kiln::Scene&, Kiln::Container&) {});
  engine->Scenes().LoadSceneAsync("First", Kiln::LoadSceneMode::Single);
  engine->RunFrame();
  engine->RunFrame();
  auto* manager = engine->Scenes().ActiveScene()->FindRoot("LevelManager")->GetComponent<App::Level::LevelManager>();
  EXPECT_TRUE(manager->IsAllBallsAreExploded());

  // The two steps bracket the switch: 3.4 seconds is still too early, and 3.6 seconds is late
  // enough.
  engine->Advance(3.4);
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "First");
  engine->Advance(0.2);
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Second");
}

TEST_F(LevelManagerTest, InTheLastSceneOfTheBuildLoadsNothing) {
  engine->Scenes().RegisterScene("Only", 0, BuildWatchingScene);
  engine->Scenes().LoadSceneAsync("Only", Kiln::LoadSceneMode::Single);
  // Five seconds is well past the point where the test above changes scene, so an attempt to load
  // a scene after the last one would show here, as another scene or as a logged error.
  engine->Advance(5.0);
  ASSERT_NE(engine->Scenes().ActiveScene(), nullptr);
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Only");
  EXPECT_TRUE(Kiln::Log::UnhandledErrors().empty());
}

TEST_F(LevelManagerTest, CountsBurstBallsAndQueuesStarsLastFirst) {
  engine->Scenes().RegisterScene("Authored", 0, [](Kiln::Scene& scene, Kiln::Container& container) {
    Kiln::SignalBusInstaller::Install(container);
    // Holds pointers to balls and stars of this scene, listed in scene order.
    App::Level::LevelManager::Authored authored;
    for (const char* name : {"A", "B"}) {
      GameObject& ball = GameObject::Create(name, scene);
      authored.explosiveBalls.push_back(&ball.AddComponent<App::Level::ExplosiveBall>());
    }
    for (const char* name : {"Star1", "Star2", "Star3"}) authored.stars.push_back(&GameObject::Create(name, scene));
    GameObject::Create("LevelManager", scene).AddComponent<App::Level::LevelManager>(authored);
  });
  engine->Scenes().LoadSceneAsync("Authored", Kiln::LoadSceneMode::Single);
  engine->RunFrame();
  Kiln::Scene& scene = *engine->Scenes().ActiveScene();
  auto* manager = scene.FindRoot("LevelManager")->GetComponent<App::Level::LevelManager>();
  // The stars were added as 1, 2, 3, so the front of the queue is the last one added.
  EXPECT_EQ(manager->StarsQueue().front()->Name(), "Star3");

  // The ball is destroyed directly, with no collision and no signal, so the manager has to notice
  // that the object is gone. A frame runs before the count is read.
  GameObject::Destroy(*scene.FindRoot("A"));
  engine->RunFrame();
  EXPECT_EQ(manager->GetExplodedBallsCount(), 1);
  EXPECT_FALSE(manager->IsAllBallsAreExploded());
  GameObject::Destroy(*scene.FindRoot("B"));
  engine->RunFrame();
  EXPECT_EQ(manager->GetExplodedBallsCount(), 2);
  EXPECT_TRUE(manager->IsAllBallsAreExploded());
}

}  // namespace
}  // namespace LevelTests
