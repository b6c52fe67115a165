/*
 * Steps small worlds and checks what they report afterwards: body states, and the contact events
 * of the last step. Events are read between steps, and their colliders stay readable after their
 * bodies are destroyed, at least until a later step has delivered the matching End. Two tests rely
 * on that to destroy bodies while events still name them. Others cover impulses, bounce,
 * repeatability and rejected arguments.
 */
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/physics/physics_scene.h"

namespace Kiln {
namespace {

using Testing::Ball;
using Testing::kStep;
using Testing::Simulate;
using Testing::StaticBox;

// The world may report a pair either way round, so both orders count as a match.
bool IsPair(const ContactEvent& e, const Collider& x, const Collider& y) {
  return (e.colliderA == &x && e.colliderB == &y) || (e.colliderA == &y && e.colliderB == &x);
}

TEST(PhysicsWorldTest, BallFallsUnderGravityAndRestsOnStaticBox) {
  PhysicsWorld world;
  StaticBox(world, 0.0f);
  PhysicsBody& ball = Ball(world, {0.0f, 5.0f}).Body();

  Simulate(world, 0.5f);
  // The exact fall is 5 - 1.226 = 3.774; stepping at 0.02 drifts from this by about 0.05, hence
  // the wide tolerance.
  EXPECT_NEAR(ball.Position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_NEAR(ball.Velocity().y, -9.81f * 0.5f, 0.05f);

  Simulate(world, 3.0f);
  EXPECT_NEAR(ball.Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball.Velocity().Length(), 0.0f, 0.01f);
  EXPECT_NEAR(world.Time(), 3.5, 1e-4);
}

TEST(PhysicsWorldTest, ImpulseMovesAKinematicBodyOnlyAfterItTurnsDynamic) {
  PhysicsWorld world;
  PhysicsBody& ball = world.CreateBody({.type = BodyType::Kinematic, .position = {1.0f, 2.0f}});
  ball.AddCollider(ColliderDef::Circle(0.5f));

  ball.AddImpulse({0.0f, 4.0f});
  ball.AddForce({10.0f, 0.0f});
  Simulate(world, 0.2f);
  EXPECT_EQ(ball.Position(), Vec2(1.0f, 2.0f));
  // A kinematic body reports mass 0; the mass of its shape appears with the change to dynamic,
  // here pi * 0.25, about 0.785.
  EXPECT_EQ(ball.Mass(), 0.0f);

  ball.SetType(BodyType::Dynamic);
  EXPECT_NEAR(ball.Mass(), kPi * 0.25f, 1e-5f);
  // Scaled by the mass, so the velocity becomes (1, 2) if nothing from the kinematic phase was
  // kept.
  ball.AddImpulse(Vec2{1.0f, 2.0f} * ball.Mass());
  EXPECT_NEAR(ball.Velocity().x, 1.0f, 1e-5f);
  EXPECT_NEAR(ball.Velocity().y, 2.0f, 1e-5f);
  world.Step(kStep);
  EXPECT_GT(ball.Position().x, 1.0f);
  EXPECT_GT(ball.Position().y, 2.0f);
}

TEST(PhysicsWorldTest, ContactBeginArrivesAfterStepWithPairPointNormalAndImpactVelocity) {
  PhysicsWorld world;
  Collider& ground = StaticBox(world, 0.0f);
  Collider& ball = Ball(world, {0.0f, 2.5f});

  std::vector<ContactEvent> begins;
  for (int i = 0; i < 100; ++i) {
    world.Step(kStep);
    for (const ContactEvent& e : world.Contacts()) {
      // A resting ball must not repeat its Begin, and no other phase may turn up.
      ASSERT_EQ(e.phase, ContactPhase::Begin);
      begins.push_back(e);
    }
  }
  ASSERT_EQ(begins.size(), 1u);
  const ContactEvent& hit = begins[0];
  EXPECT_TRUE(IsPair(hit, ball, ground));
  EXPECT_NEAR(hit.point.x, 0.0f, 0.01f);
  EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
  // The normal points from A to B, so it is flipped when the ground is B.
  Vec2 up = hit.colliderA == &ground ? hit.normal : -hit.normal;
  EXPECT_NEAR(up.y, 1.0f, 1e-4f);
  // B moves towards A along the normal at about the speed of a 2 m drop.
  EXPECT_NEAR(Vec2::Dot(hit.relativeVelocity, hit.normal), -std::sqrt(2.0f * 9.81f * 2.0f), 0.4f);
}

TEST(PhysicsWorldTest, HandlersMayDestroyAndCreateBodiesAfterStep) {
  PhysicsWorld world;
  Collider& ground = StaticBox(world, 0.0f);
  int tag = 0;
  Ball(world, {0.0f, 1.0f}, ColliderDef::Circle(0.5f), &tag);

  int landings = 0;
  int endsOfDestroyed = 0;
  for (int i = 0; i < 150; ++i) {
    world.Step(kStep);
    for (const ContactEvent& e : world.Contacts()) {
      Collider& other = e.colliderA == &ground ? *e.colliderB : *e.colliderA;
      if (e.phase == ContactPhase::End) {
        // The End arrives in a step after DestroyBody. The collider can still be read then, but
        // its body's user data has been cleared, so a handler can't reach the owner through it.
        EXPECT_TRUE(other.IsDestroyed());
        EXPECT_EQ(other.Body().UserData(), nullptr);
        ++endsOfDestroyed;
        continue;
      }
      ASSERT_EQ(other.Body().UserData(), &tag);
      ++landings;
      // Bodies are destroyed and created while the loop walks Contacts(), so that list must not
      // change before the next Step.
      world.DestroyBody(other.Body());
      if (landings < 3) Ball(world, {0.0f, 1.0f}, ColliderDef::Circle(0.5f), &tag);
    }
  }
  EXPECT_EQ(landings, 3);
  EXPECT_EQ(endsOfDestroyed, 3);
}

TEST(PhysicsWorldTest, DestroyingBodiesNamedByPendingEventsIsSafe) {
  PhysicsWorld world;
  Collider& ground = StaticBox(world, 0.0f);
  Collider& left = Ball(world, {-2.0f, 1.0f});
  Collider& right = Ball(world, {2.0f, 1.0f});
  // Stops at the step in which both balls land; the events of that step are the pending ones used
  // below.
  for (int i = 0; i < 50 && world.Contacts().size() < 2; ++i) world.Step(kStep);
  ASSERT_EQ(world.Contacts().size(), 2u);

  // The first event's handler tears everything down; the later events must stay readable.
  world.DestroyBody(left.Body());
  world.DestroyBody(right.Body());
  world.DestroyBody(ground.Body());
  // Destroying the same body a second time has no effect.
  world.DestroyBody(ground.Body());
  for (const ContactEvent& e : world.Contacts()) {
    EXPECT_TRUE(e.colliderA->IsDestroyed());
    EXPECT_TRUE(e.colliderB->IsDestroyed());
    EXPECT_FALSE(e.colliderA->Body().Enabled());
    EXPECT_LT(e.colliderB->WorldBounds().min.y, 1.0f);
  }

  // Each pair gets one End although both of its bodies were destroyed.
  world.Step(kStep);
  ASSERT_EQ(world.Contacts().size(), 2u);
  for (const ContactEvent& e : world.Contacts()) {
    EXPECT_EQ(e.phase, ContactPhase::End);
    EXPECT_TRUE(IsPair(e, left, ground) || IsPair(e, right, ground));
    EXPECT_EQ(e.colliderA->Body().UserData(), nullptr);
  }
  Simulate(world, 0.1f);
  EXPECT_TRUE(world.Contacts().empty());
}

TEST(PhysicsWorldTest, RemovedColliderEndsItsContactsAndStopsColliding) {
  PhysicsWorld world;
  Collider& ground = StaticBox(world, 0.0f);
  PhysicsBody& groundBody = ground.Body();
  Collider& ball = Ball(world, {0.0f, 0.5f});
  // The ball starts exactly touching the top, so a single step is enough for the Begin.
  world.Step(kStep);
  ASSERT_EQ(world.Contacts().size(), 1u);

  groundBody.RemoveCollider(ground);
  EXPECT_TRUE(ground.IsDestroyed());
  EXPECT_FALSE(groundBody.IsDestroyed());
  EXPECT_TRUE(groundBody.Colliders().empty());
  world.Step(kStep);
  ASSERT_EQ(world.Contacts().size(), 1u);
  EXPECT_EQ(world.Contacts()[0].phase, ContactPhase::End);
  EXPECT_TRUE(IsPair(world.Contacts()[0], ball, ground));
  Simulate(world, 0.5f);
  EXPECT_LT(ball.Body().Position().y, -0.5f);
}

TEST(PhysicsWorldTest, RestitutionMakesABouncyPlatformThrowTheBallHigher) {
  struct Case {
    float restitution;
    float minApex;
    float maxApex;
  };
  // Dropped from 3 m onto the platform (the ball's centre starts 2.5 m above resting height).
  for (Case c : {Case{0.0f, 0.0f, 0.55f}, Case{0.8f, 0.5f + 0.5f * 2.5f, 0.5f + 0.7f * 2.5f}}) {
    SCOPED_TRACE(c.restitution);
    PhysicsWorld world;
    ColliderDef platform = ColliderDef::Box({20.0f, 1.0f});
    platform.restitution = c.restitution;
    StaticBox(world, 0.0f, platform);
    PhysicsBody& ball = Ball(world, {0.0f, 3.0f}).Body();
    bool landed = false;
    float apex = 0.0f;
    for (int i = 0; i < 150; ++i) {
      world.Step(kStep);
      // Heights count from the first contact on; otherwise the starting height near 3 would be the
      // apex.
      if (!world.Contacts().empty()) landed = true;
      if (landed) apex = std::max(apex, ball.Position().y);
    }
    // A restitution of 0.8 keeps 0.64 of the drop of 2.5: 0.5 + 1.6 = 2.1, inside the range 1.75
    // to 2.25.
    EXPECT_GE(apex, c.minApex);
    EXPECT_LE(apex, c.maxApex);
  }
}

TEST(PhysicsWorldTest, SameInputsGiveTheSameRun) {
  auto run = [] {
    PhysicsWorld world;
    StaticBox(world, 0.0f);
    std::vector<float> trace;
    std::vector<Collider*> balls;
    for (int i = 0; i < 12; ++i) {
      balls.push_back(&Ball(world, {0.13f * i - 0.7f, 1.0f + 0.6f * i}, ColliderDef::Circle(0.25f)));
    }
    for (int step = 0; step < 200; ++step) {
      world.Step(kStep);
      // Contact points go into the trace as well as the final poses, so a run that differs on the
      // way but ends alike is still caught.
      for (const ContactEvent& e : world.Contacts()) trace.push_back(e.point.x + e.point.y);
    }
    for (Collider* ball : balls) {
      trace.push_back(ball->Body().Position().x);
      trace.push_back(ball->Body().Angle());
    }
    return trace;
  };
  // Exact float equality, with no tolerance.
  EXPECT_EQ(run(), run());
}

TEST(PhysicsWorldTest, BadInputIsRejectedWithAClearError) {
  PhysicsWorld world;
  PhysicsBody& body = world.CreateBody();
  EXPECT_THROW(body.AddCollider(ColliderDef::Circle(0.0f)), std::invalid_argument);
  EXPECT_THROW(body.AddCollider(ColliderDef::Box({1.0f, -1.0f})), std::invalid_argument);
  ColliderDef badLayer = ColliderDef::Circle(1.0f);
  badLayer.layer = 32;
  EXPECT_THROW(body.AddCollider(badLayer), std::out_of_range);
  EXPECT_THROW(world.Step(0.0f), std::invalid_argument);
  // A rejected collider must leave nothing behind on the body.
  EXPECT_TRUE(body.Colliders().empty());
}

}  // namespace
}  // namespace Kiln
