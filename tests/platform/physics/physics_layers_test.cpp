/*
 * Covers the layer table itself and then its effect on simulated balls. Names map to numbers in
 * the order they are added, and a matrix over pairs of numbers decides whether two colliders
 * touch. The matrix tests drop a ball, step for a while and read its height: still near the top of
 * the box, or far below it. The last test drops a ball through a trigger, which reports it without
 * stopping it.
 */
#include "platform/physics/physics_layers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_world.h"

namespace Kiln {
namespace {

using Testing::Ball;
using Testing::kStep;
using Testing::Simulate;
using Testing::StaticBox;

TEST(PhysicsLayersTest, NamesLayersInOrderAndRejectsBadNames) {
  PhysicsLayers layers;
  EXPECT_EQ(layers.NameToLayer("Default"), 0);
  EXPECT_EQ(layers.NameToLayer("Balls"), -1);
  EXPECT_EQ(layers.AddLayer("Balls"), 1);
  EXPECT_EQ(layers.AddLayer("Water"), 2);
  EXPECT_EQ(layers.NameToLayer("Balls"), 1);
  EXPECT_EQ(layers.LayerToName(2), "Water");
  EXPECT_EQ(layers.LayerToName(3), "");
  EXPECT_THROW(layers.AddLayer("Balls"), std::invalid_argument);
  EXPECT_THROW(layers.AddLayer(""), std::invalid_argument);
  EXPECT_THROW(layers.SetCollision(0, 32, false), std::out_of_range);
  // 0 to 2 are taken; this fills the rest, so the next AddLayer fails for lack of room and not
  // because of its name.
  for (int i = 3; i < PhysicsLayers::kMaxLayers; ++i) layers.AddLayer(std::to_string(i) + "th");
  EXPECT_THROW(layers.AddLayer("One too many"), std::length_error);
}

TEST(PhysicsLayersTest, MatrixDecidesWhetherABallLandsOrPassesThrough) {
  // offA = -1 leaves the matrix as it is. The "high layers" case names the pair as 31, 20 while
  // the ball is on 20, so the order must not matter, and both numbers are used without having been
  // given a name.
  struct Case {
    const char* name;
    int ballLayer;
    int platformLayer;
    // The pair switched off, before the drop or once the ball rests on the platform.
    int offA, offB;
    bool offAfterLanding;
    bool passesThrough;
  };
  const std::vector<Case> cases = {
      {"all collide", 1, 2, -1, -1, false, false},
      {"pair off", 1, 2, 1, 2, false, true},
      {"other pair off", 1, 2, 1, 3, false, false},
      {"pair off on same layer", 1, 1, 1, 1, false, true},
      {"high layers", 20, 31, 31, 20, false, true},
      {"pair off while resting", 1, 2, 1, 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    ColliderDef platform = ColliderDef::Box({20.0f, 1.0f});
    platform.layer = c.platformLayer;
    StaticBox(world, 0.0f, platform);
    ColliderDef ballDef = ColliderDef::Circle(0.5f);
    ballDef.layer = c.ballLayer;
    PhysicsBody& ball = Ball(world, {0.0f, 1.0f}, ballDef).Body();
    // Lets the contact form first, so that switching the pair off has to break a contact that
    // already exists.
    if (c.offAfterLanding) Simulate(world, 1.0f);
    if (c.offA >= 0) world.Layers().SetCollision(c.offA, c.offB, false);
    Simulate(world, 1.0f);
    // Resting height is 0.5; one second of free fall from there or from the start at 1 ends below
    // -3.
    EXPECT_EQ(ball.Position().y < -1.0f, c.passesThrough) << ball.Position().y;
  }
}

TEST(PhysicsLayersTest, ChangingAColliderLayerAppliesTheMatrix) {
  PhysicsWorld world;
  int ghosts = world.Layers().AddLayer("Ghosts");
  world.Layers().SetCollision(ghosts, PhysicsLayers::kDefault, false);
  StaticBox(world, 0.0f);
  Collider& ball = Ball(world, {0.0f, 0.5f});
  Simulate(world, 0.5f);
  ASSERT_NEAR(ball.Body().Position().y, 0.5f, 0.02f);

  ball.SetLayer(ghosts);
  Simulate(world, 0.5f);
  EXPECT_LT(ball.Body().Position().y, -0.5f);
}

TEST(PhysicsTriggerTest, SensorReportsEnterAndExitAndDoesNotStopTheBall) {
  PhysicsWorld world;
  ColliderDef sensor = ColliderDef::Box({4.0f, 1.0f});
  sensor.isTrigger = true;
  Collider& area = StaticBox(world, 0.0f, sensor);
  Collider& ball = Ball(world, {0.0f, 2.0f});

  std::vector<TriggerEvent> events;
  for (int i = 0; i < 75; ++i) {
    world.Step(kStep);
    EXPECT_TRUE(world.Contacts().empty());
    // The list covers a single step, so events are copied out before the next one.
    events.insert(events.end(), world.TriggerEvents().begin(), world.TriggerEvents().end());
  }
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].phase, ContactPhase::Begin);
  EXPECT_EQ(events[1].phase, ContactPhase::End);
  for (const TriggerEvent& e : events) {
    EXPECT_EQ(e.trigger, &area);
    EXPECT_EQ(e.other, &ball);
  }
  EXPECT_LT(ball.Body().Position().y, -2.0f);
}

}  // namespace
}  // namespace Kiln
