/*
 * Checks the geometry of a partly submerged circle on its own, then buoyancy in a stepped world.
 * The fixture makes one static water trigger with its surface at y = 0; three of its tests drop a
 * ball from above, simulate for some seconds and look at where the ball ended. The last one checks
 * that buoyancy is refused on a solid collider.
 */
#include "platform/physics/buoyancy_area.h"

#include <gtest/gtest.h>

#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_world.h"

namespace Kiln {
namespace {

using Testing::Ball;
using Testing::Simulate;

TEST(BuoyancyAreaTest, SubmergedPartOfACircle) {
  struct Case {
    float surfaceAboveCentre;  // in radii
    float areaFraction;
    float centroidBelowCentre;  // in radii
  };
  const float r = 2.0f;
  // With the surface through the centre, half the disc is wet and its centroid lies 4/(3 pi) =
  // 0.424 radii down. At half a radius above, the dry cap is (1.0472 - 0.4330) / pi = 0.1955 of
  // the disc, which leaves 0.8045.
  for (Case c : {Case{-1.5f, 0.0f, 0.0f}, Case{-1.0f, 0.0f, 0.0f}, Case{0.0f, 0.5f, 4.0f / (3.0f * kPi)},
                 Case{0.5f, 0.8045f, 0.1713f}, Case{1.0f, 1.0f, 0.0f}, Case{3.0f, 1.0f, 0.0f}}) {
    SCOPED_TRACE(c.surfaceAboveCentre);
    Vec2 centre{3.0f, -1.0f};
    SubmergedPart wet = SubmergedCircle(centre, r, centre.y + c.surfaceAboveCentre * r);
    EXPECT_NEAR(wet.area / (kPi * r * r), c.areaFraction, 1e-3f);
    // With no wet area there is no centroid to compare.
    if (wet.area > 0.0f) {
      EXPECT_FLOAT_EQ(wet.centroid.x, centre.x);
      EXPECT_NEAR((centre.y - wet.centroid.y) / r, c.centroidBelowCentre, 1e-3f);
    }
  }
}

class BuoyancyWorldTest : public ::testing::Test {
 protected:
  // Deep water from y = -100 up to the surface at y = 0.
  BuoyancyWorldTest() {
    ColliderDef def = ColliderDef::Box({20.0f, 100.0f}, {0.0f, -50.0f});
    // Must come before EnableBuoyancy, which throws on a solid collider.
    def.isTrigger = true;
    water = &world.CreateBody({.type = BodyType::Static}).AddCollider(def);
    area = &water->EnableBuoyancy({.density = 2.0f, .surfaceLevel = 0.0f, .linearDrag = 2.0f, .angularDrag = 1.0f});
  }

  PhysicsBody& DropBall(float density) {
    ColliderDef def = ColliderDef::Circle(0.5f);
    def.density = density;
    return Ball(world, {0.0f, 2.0f}, def).Body();
  }

  PhysicsWorld world;
  Collider* water = nullptr;
  BuoyancyArea* area = nullptr;
};

TEST_F(BuoyancyWorldTest, LightBallFloatsToRestAtItsWaterline) {
  // Half the water's density: at rest half of the ball is under water.
  PhysicsBody& ball = DropBall(1.0f);
  Simulate(world, 15.0f);
  EXPECT_NEAR(ball.Position().y, 0.0f, 0.02f);
  EXPECT_NEAR(ball.Velocity().Length(), 0.0f, 0.02f);

  // The surface may move (a bobbing water): the ball follows it.
  area->surfaceLevel = -1.0f;
  Simulate(world, 15.0f);
  EXPECT_NEAR(ball.Position().y, -1.0f, 0.02f);
}

TEST_F(BuoyancyWorldTest, DenseBallSinks) {
  PhysicsBody& ball = DropBall(4.0f);
  Simulate(world, 4.0f);
  EXPECT_LT(ball.Position().y, -5.0f);
  EXPECT_LT(ball.Velocity().y, -1.0f);
}

TEST_F(BuoyancyWorldTest, BallFallsFreelyOnceTheWaterIsGone) {
  PhysicsBody& ball = DropBall(1.0f);
  Simulate(world, 5.0f);
  world.DestroyBody(water->Body());
  Simulate(world, 1.0f);
  // Free fall from the waterline covers about 4.9 in one second; buoyancy that outlived its water
  // would hold the ball near 0.
  EXPECT_LT(ball.Position().y, -3.0f);
}

TEST_F(BuoyancyWorldTest, BuoyancyNeedsATrigger) {
  Collider& solid = world.CreateBody({.type = BodyType::Static}).AddCollider(ColliderDef::Box({1.0f, 1.0f}));
  EXPECT_THROW(solid.EnableBuoyancy(), std::logic_error);
}

}  // namespace
}  // namespace Kiln
