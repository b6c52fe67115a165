#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/spawned_ball.h"
#include "game/player/player_ball.h"
#include "level_scene_fixture.h"
#include "platform/physics/rigidbody_2d.h"

namespace LevelTests {
namespace {

using Kiln::Rigidbody2D;
using Kiln::Vec2;
using Kiln::Vec3;

// Balls dropped onto the level's thin platform at the speeds the game reaches: a shower ball
// thrown down by a burst, the player ball launched hard. Starting heights spread over one
// physics step of travel, so every phase of the step against the platform is tried.
class ContinuousCollisionTest : public LevelSceneFixture {
 protected:
  static constexpr float kPlatformY = -2.0f;
  static constexpr int kHeights = 10;

  void SetUp() override {
    LevelSceneFixture::SetUp();
    LoadLevel(MakeLevel({0}));
    engine->RunFrame();
  }

  // Heights above the platform's centre from which a ball at `speed` reaches it in a few steps.
  static std::vector<float> DropHeights(float speed) {
    std::vector<float> heights;
    const float stepTravel = speed / 50.0f;
    for (int i = 0; i < kHeights; ++i) heights.push_back(1.5f + stepTravel * static_cast<float>(i) / kHeights);
    return heights;
  }
};

TEST_F(ContinuousCollisionTest, ShowerBallsAtEighteenToTwentyFiveUnitsPerSecondLandOnThePlatform) {
  auto factory = SceneContainer().Resolve<App::Level::SpawnedBall::Factory>();
  struct Drop {
    Rigidbody2D* body;
    std::string what;
  };
  std::vector<Drop> drops;
  for (float speed : {18.0f, 21.0f, 25.0f}) {
    std::vector<float> heights = DropHeights(speed);
    for (size_t i = 0; i < heights.size(); ++i) {
      // Side by side over the platform; shower balls pass through each other.
      App::Level::SpawnedBall& ball = factory->Create();
      ball.GetTransform().SetPosition(Vec3(-1.2f + 0.25f * static_cast<float>(i), kPlatformY + heights[i], 0.0f));
      auto* body = ball.Owner().GetComponent<Rigidbody2D>();
      body->SetVelocity({0.0f, -speed});
      drops.push_back({body, "speed " + std::to_string(speed) + " from " + std::to_string(heights[i])});
    }
  }
  engine->Advance(1.0);
  for (const Drop& drop : drops) EXPECT_GT(drop.body->Position().y, kPlatformY) << drop.what << " passed through";
}

TEST_F(ContinuousCollisionTest, PlayerBallAtThirtyTwoToSixtyUnitsPerSecondLandsOnThePlatform) {
  App::Player::PlayerBall& ball = *SceneContainer().Resolve<App::Player::PlayerBall>();
  auto* body = ball.Owner().GetComponent<Rigidbody2D>();
  body->SetBodyType(Kiln::BodyType::Dynamic);
  for (float speed : {32.0f, 45.0f, 60.0f}) {
    for (float height : DropHeights(speed)) {
      ball.GetTransform().SetPosition(Vec3(0.0f, kPlatformY + height, 0.0f));
      body->SetVelocity({0.0f, -speed});
      engine->Advance(0.5);
      EXPECT_GT(body->Position().y, kPlatformY) << "speed " << speed << " from " << height << " passed through";
    }
  }
}

}  // namespace
}  // namespace LevelTests
