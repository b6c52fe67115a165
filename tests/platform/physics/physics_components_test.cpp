/*
 * Drives the physics components through whole engine frames and judges them by transforms, body
 * state and the hooks that objects receive. The fixture loads an empty scene and builds objects in
 * it; small components then log, count or destroy when touched. Balls carry a Rigidbody2D and
 * boxes do not, so boxes stay put while balls fall. Most results are read after frames have run,
 * since steps, contact events and the copy of body positions to transforms happen inside them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/box_collider_2d.h"
#include "platform/physics/buoyancy_effector_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/game_object.h"
#include "support/test_engine.h"

using namespace Kiln;

namespace {

// Records the contact and trigger hooks of its object.
class ContactLog : public ComponentOf<ContactLog> {
 public:
  // The name is stored as text so it can still be compared once the other object is gone; the
  // pointer may be followed only while that object exists.
  struct Entry {
    std::string hook;  // with the other object's name
    GameObject* other;
    Collision2D collision;
  };
  void OnCollisionEnter2D(const Collision2D& c) override { Add("enter", *c.gameObject, c); }
  void OnCollisionExit2D(const Collision2D& c) override { Add("exit", *c.gameObject, c); }
  void OnTriggerEnter2D(Collider2D& other) override { Add("trigger enter", other.Owner(), {}); }
  void OnTriggerExit2D(Collider2D& other) override { Add("trigger exit", other.Owner(), {}); }
  std::vector<std::string> Hooks() const {
    std::vector<std::string> hooks;
    for (auto& e : entries) hooks.push_back(e.hook);
    return hooks;
  }
  void Add(const std::string& hook, GameObject& other, const Collision2D& collision) {
    entries.push_back({hook + " " + other.Name(), &other, collision});
  }
  std::vector<Entry> entries;
};

// Counts contacts into a counter that outlives the object; optionally destroys its own object at
// a contact, as a burst ball does.
class CountContacts : public ComponentOf<CountContacts> {
 public:
  CountContacts(int& count, bool destroyOwner) : _count(&count), _destroyOwner(destroyOwner) {}
  void OnCollisionEnter2D(const Collision2D&) override {
    // Counted before Destroy, into an int owned by the test, so the number can be read after this
    // component is gone.
    ++*_count;
    if (_destroyOwner) GameObject::Destroy(Owner());
  }

 private:
  int* _count;
  bool _destroyOwner;
};

// Destroys its object at its first contact or trigger entry, counting every one it hears of.
class BurstOnTouch : public ComponentOf<BurstOnTouch> {
 public:
  explicit BurstOnTouch(int& touches) : _touches(&touches) {}
  void OnCollisionEnter2D(const Collision2D&) override { Burst(); }
  void OnTriggerEnter2D(Collider2D&) override { Burst(); }

 private:
  // Nothing here stops a second call: a touch delivered after Destroy would raise the count to 2,
  // which the tests would notice.
  void Burst() {
    ++*_touches;
    GameObject::Destroy(Owner());
  }
  int* _touches;
};

// Destroys whatever it touches, counting the touches it hears of.
class DestroyWhatItTouches : public ComponentOf<DestroyWhatItTouches> {
 public:
  explicit DestroyWhatItTouches(int& touches) : _touches(&touches) {}
  void OnCollisionEnter2D(const Collision2D& c) override {
    ++*_touches;
    // Destroys the other side, not itself. With one of these on each side of a contact, whichever
    // hook runs first must silence the other.
    GameObject::Destroy(*c.gameObject);
  }

 private:
  int* _touches;
};

class PhysicsComponentsTest : public ::testing::Test {
 protected:
  PhysicsComponentsTest() {
    engine->Scenes().RegisterScene("Physics", 0, [](Scene&, Container&) {});
    engine->Scenes().LoadSceneAsync("Physics", LoadSceneMode::Single);
    // The scene is loaded asynchronously, so a frame has to run before ActiveScene can return it.
    engine->RunFrame();
    scene = engine->Scenes().ActiveScene();
  }

  // Body and collider keep their defaults apart from the radius: the ball is dynamic and starts to
  // fall with the next step.
  GameObject& Ball(const std::string& name, Vec2 position, float radius = 0.5f) {
    GameObject& ball = GameObject::Create(name, *scene);
    ball.SetLayer(LayerMask::NameToLayer("Balls"));
    ball.GetTransform().SetPosition({position, 0.0f});
    ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<CircleCollider2D>().SetRadius(radius);
    return ball;
  }

  // Without a Rigidbody2D the collider acts as a fixed obstacle, and contacts report a null
  // rigidbody for it.
  GameObject& Box(const std::string& name, Vec2 position, Vec2 size, const char* layer = "Platforms") {
    GameObject& box = GameObject::Create(name, *scene);
    box.SetLayer(LayerMask::NameToLayer(layer));
    box.GetTransform().SetPosition({position, 0.0f});
    box.AddComponent<BoxCollider2D>().SetSize(size);
    return box;
  }

  static float Y(GameObject& object) { return object.GetTransform().Position().y; }

  TestSupport::TestEngine engine;
  Scene* scene = nullptr;
};

TEST_F(PhysicsComponentsTest, NamesTheGameLayersUpFront) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Balls"), 1);
  EXPECT_EQ(LayerMask::NameToLayer("Water"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Platforms"), 3);
  EXPECT_EQ(LayerMask::NameToLayer("Walls"), 4);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("Lava"), -1);
  EXPECT_EQ(LayerMask::LayerToName(1), "Balls");
  EXPECT_THROW(GameObject::Create("x", *scene).SetLayer(32), std::out_of_range);
}

TEST_F(PhysicsComponentsTest, FallingBallHitsScaledPlatformOnceAndBothSidesHearOfIt) {
  // The box is 2 wide but the platform's scale makes it 4: the ball at x = 1.5 lands on it.
  GameObject& platform = Box("platform", {0.0f, 0.0f}, {2.0f, 1.0f});
  platform.GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
  auto& platformLog = platform.AddComponent<ContactLog>();
  GameObject& ball = Ball("ball", {1.5f, 3.0f});
  auto& ballLog = ball.AddComponent<ContactLog>();

  // The centre drops 2, from 3 to 1: the platform's top is at 0.5 and the radius adds 0.5. The
  // remaining time is spent at rest and must not produce a second enter.
  engine->Advance(2.0);

  ASSERT_EQ(ballLog.Hooks(), std::vector<std::string>{"enter platform"});
  EXPECT_EQ(platformLog.Hooks(), std::vector<std::string>{"enter ball"});
  const Collision2D& hit = ballLog.entries[0].collision;
  EXPECT_EQ(hit.gameObject->Layer(), LayerMask::NameToLayer("Platforms"));
  // Each side gets the collision from its own view: the "other" fields name the receiver's own
  // collider and body, the plain ones what it ran into.
  EXPECT_EQ(hit.otherCollider, ball.GetComponent<Collider2D>());
  EXPECT_EQ(hit.collider, platform.GetComponent<Collider2D>());
  EXPECT_EQ(hit.otherRigidbody, ball.GetComponent<Rigidbody2D>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);     // from the platform towards the ball
  EXPECT_GT(hit.relativeVelocity.y, 5.0f);     // the platform rushes up at the falling ball
  EXPECT_NEAR(hit.point.y, 0.5f, 0.05f);
  const Collision2D& seenByPlatform = platformLog.entries[0].collision;
  // The same contact seen from below, so normal and relative velocity change sign.
  EXPECT_NEAR(seenByPlatform.normal.y, -1.0f, 1e-3f);
  EXPECT_LT(seenByPlatform.relativeVelocity.y, -5.0f);
  EXPECT_EQ(seenByPlatform.gameObject, &ball);
  // Physics drives the ball's transform: it rests on the platform's top.
  EXPECT_NEAR(Y(ball), 1.0f, 0.02f);
  EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->Position().y, Y(ball), 1e-6f);
}

TEST_F(PhysicsComponentsTest, TriggerReportsEnterAndExitOnBothSides) {
  GameObject& area = Box("area", {0.0f, 0.0f}, {4.0f, 1.0f}, "Water");
  area.GetComponent<Collider2D>()->SetTrigger(true);
  auto& areaLog = area.AddComponent<ContactLog>();
  GameObject& ball = Ball("ball", {0.0f, 2.0f});
  auto& ballLog = ball.AddComponent<ContactLog>();

  engine->Advance(2.0);

  EXPECT_EQ(areaLog.Hooks(), (std::vector<std::string>{"trigger enter ball", "trigger exit ball"}));
  EXPECT_EQ(ballLog.Hooks(), (std::vector<std::string>{"trigger enter area", "trigger exit area"}));
  EXPECT_LT(Y(ball), -3.0f);  // a trigger does not stop it
}

TEST_F(PhysicsComponentsTest, KinematicBallWaitsThenFliesWithAnImpulse) {
  GameObject& ball = Ball("ball", {0.0f, 0.0f});
  auto& body = *ball.GetComponent<Rigidbody2D>();
  body.SetBodyType(BodyType::Kinematic);
  body.AddImpulse({0.0f, 100.0f});  // ignored while kinematic
  engine->Advance(1.0);
  EXPECT_TRUE(body.IsKinematic());
  EXPECT_EQ(Y(ball), 0.0f);

  body.SetBodyType(BodyType::Dynamic);
  // Had the impulse of 100 been kept while kinematic, the velocity would now be 108.
  body.AddImpulse({0.0f, 8.0f});
  // The circle's area is about 0.785, so this mass of 1 does not come from the shape.
  EXPECT_FLOAT_EQ(body.Mass(), 1.0f);
  EXPECT_NEAR(body.Velocity().y, 8.0f, 1e-4f);  // mass 1: the impulse is the velocity
  engine->Advance(0.5);
  // Half a second upwards at 8, less gravity, gives about 4 - 1.2 = 2.8.
  EXPECT_GT(Y(ball), 2.0f);
}

TEST_F(PhysicsComponentsTest, ObjectsMovedByCodeMoveTheirBodies) {
  GameObject& platform = Box("platform", {0.0f, 0.0f}, {2.0f, 1.0f});
  auto& platformLog = platform.AddComponent<ContactLog>();
  // The platform reaches from -1 to 1, so a body left at its old place would miss a ball at x =
  // 10.
  GameObject& ball = Ball("ball", {10.0f, 3.0f});
  // The platform goes under the ball before the next step.
  platform.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
  engine->Advance(2.0);
  EXPECT_EQ(platformLog.Hooks(), std::vector<std::string>{"enter ball"});
  EXPECT_NEAR(Y(ball), 1.0f, 0.02f);

  // A teleported dynamic ball carries on from where it was put.
  ball.GetTransform().SetPosition({-20.0f, 50.0f, 0.0f});
  // One step from rest falls 9.81 / 2500, about 0.004, which is inside the tolerance below; a
  // larger difference would mean the move was lost or undone.
  engine->RunFrame(1.0 / 50.0);
  Vec2 position = ball.GetComponent<Rigidbody2D>()->Position();
  EXPECT_NEAR(position.x, -20.0f, 1e-4f);
  EXPECT_NEAR(position.y, 50.0f, 0.01f);
}

TEST_F(PhysicsComponentsTest, ResizedBoxColliderCatchesTheBall) {
  GameObject& wall = Box("wall", {0.0f, 0.0f}, {1.0f, 1.0f}, "Walls");
  GameObject& ball = Ball("ball", {1.5f, 3.0f});
  auto& box = *wall.GetComponent<BoxCollider2D>();
  // At width 1 the box ends at x = 0.5, while the ball covers 1.0 to 2.0 and would fall past. At
  // width 4 the box ends at 2.0, below the ball. The bounds are read before a frame runs, so the
  // resize has to take effect at once.
  box.SetSize({4.0f, 1.0f});
  EXPECT_NEAR(box.Bounds().Size().x, 4.0f, 0.05f);
  EXPECT_NEAR(box.Bounds().Center().x, 0.0f, 1e-4f);
  engine->Advance(2.0);
  EXPECT_NEAR(Y(ball), 1.0f, 0.02f);
}

TEST_F(PhysicsComponentsTest, DestroyedPlatformLetsTheBallFall) {
  GameObject& platform = Box("platform", {0.0f, 0.0f}, {4.0f, 1.0f});
  GameObject& ball = Ball("ball", {0.0f, 2.0f});
  engine->Advance(1.0);
  // Stops here unless the ball rested first; otherwise its later fall would prove nothing about
  // the platform.
  ASSERT_NEAR(Y(ball), 1.0f, 0.02f);

  GameObject::Destroy(platform);
  engine->Advance(1.0);
  EXPECT_LT(Y(ball), -1.0f);
}

TEST_F(PhysicsComponentsTest, DeactivatedBallLeavesTheWorldAndComesBackWhereItWas) {
  GameObject& ball = Ball("ball", {0.0f, 0.0f});
  ball.SetActive(false);
  // An inactive object has neither body nor shape in the world, so pointers taken earlier from
  // Body() or Shape() must not be kept across SetActive.
  EXPECT_EQ(ball.GetComponent<Rigidbody2D>()->Body(), nullptr);
  EXPECT_EQ(ball.GetComponent<Collider2D>()->Shape(), nullptr);
  engine->Advance(1.0);
  EXPECT_EQ(Y(ball), 0.0f);
  ball.SetActive(true);
  engine->Advance(0.5);
  EXPECT_LT(Y(ball), -0.5f);
}

TEST_F(PhysicsComponentsTest, ComponentDestroyingItsObjectOnContactBurstsOnce) {
  GameObject& target = Ball("target", {0.0f, 0.0f});
  target.SetLayer(0);
  target.GetComponent<Rigidbody2D>()->SetBodyType(BodyType::Static);
  int bursts = 0, heard = 0;
  // The destroying component is added ahead of the counting one. If hooks run in that order, a
  // delivery that stopped as soon as the object was marked destroyed would leave heard at 0.
  target.AddComponent<CountContacts>(bursts, true);
  target.AddComponent<CountContacts>(heard, false);
  GameObject& ball = Ball("ball", {0.0f, 2.0f});
  auto& ballLog = ball.AddComponent<ContactLog>();
  // Two steps a frame: the second step's events must not reach the doomed object.
  for (int i = 0; i < 40 && bursts == 0; ++i) engine->RunFrame(2.0 / 50.0);
  engine->Advance(0.5);
  EXPECT_EQ(bursts, 1);
  EXPECT_EQ(heard, 1);  // its other components still hear of the contact
  EXPECT_EQ(ballLog.Hooks(), std::vector<std::string>{"enter target"});
  EXPECT_EQ(engine->Scenes().Find("target"), nullptr);
  engine->Advance(1.0);
  EXPECT_LT(Y(ball), -1.0f);  // nothing left to rest on
}

TEST_F(PhysicsComponentsTest, AnObjectDestroyedInAContactHookHearsAndIsHeardOfNoMoreThatStep) {
  // Two balls reach a bomb in the same step, the bomb bursts at the first touch: of the step's
  // later touches the bomb hears nothing, nor does the other ball hear of the bomb.
  for (bool trigger : {false, true}) {
    SCOPED_TRACE(trigger ? "trigger" : "solid");
    // Six wide, the bomb lies under both balls, which start at the same height and so arrive in
    // the same step.
    GameObject& bomb = Box("bomb", {0.0f, 0.0f}, {6.0f, 1.0f});
    bomb.GetComponent<BoxCollider2D>()->SetTrigger(trigger);
    int touches = 0;
    bomb.AddComponent<BurstOnTouch>(touches);
    GameObject& left = Ball("left", {-2.0f, 2.0f});
    GameObject& right = Ball("right", {2.0f, 2.0f});
    auto& leftLog = left.AddComponent<ContactLog>();
    auto& rightLog = right.AddComponent<ContactLog>();
    for (int i = 0; i < 60 && touches == 0; ++i) engine->RunFrame(2.0 / 50.0);

    EXPECT_EQ(touches, 1);
    std::vector<std::string> heard = leftLog.Hooks();
    for (const std::string& hook : rightLog.Hooks()) heard.push_back(hook);
    // Which ball touches first is not fixed, so both logs are joined: together they must hold one
    // entry.
    EXPECT_EQ(heard, std::vector<std::string>{trigger ? "trigger enter bomb" : "enter bomb"});
    GameObject::Destroy(left);
    GameObject::Destroy(right);
    engine->RunFrame();
  }
}

TEST_F(PhysicsComponentsTest, AnObjectDestroyedEarlierInTheFrameHearsAndIsHeardOfNothing) {
  {
    SCOPED_TRACE("destroyed before the step that begins its contact");
    GameObject& platform = Box("platform", {0.0f, 0.0f}, {4.0f, 1.0f});
    int platformHeard = 0;
    platform.AddComponent<CountContacts>(platformHeard, false);
    GameObject& ball = Ball("ball", {0.0f, 0.9f});  // already overlapping: the first step begins the contact
    auto& ballLog = ball.AddComponent<ContactLog>();
    GameObject::Destroy(platform);
    engine->RunFrame(1.0 / 50.0);
    EXPECT_EQ(platformHeard, 0);
    EXPECT_TRUE(ballLog.Hooks().empty());
    GameObject::Destroy(ball);
    engine->RunFrame();
  }
  {
    SCOPED_TRACE("destroyed by the other side's hook for the same contact");
    int touches = 0;
    Box("platform", {0.0f, 0.0f}, {4.0f, 1.0f}).AddComponent<DestroyWhatItTouches>(touches);
    Ball("ball", {0.0f, 2.0f}).AddComponent<DestroyWhatItTouches>(touches);
    for (int i = 0; i < 60 && touches == 0; ++i) engine->RunFrame(2.0 / 50.0);
    // Either side may go first. If the second hook ran as well, the count would be 2.
    EXPECT_EQ(touches, 1);
  }
}

TEST_F(PhysicsComponentsTest, InstantiatedTemplatesCarryWorkingPhysics) {
  auto ballTemplate = GameObject::CreateTemplate("spawned");
  ballTemplate->SetLayer(LayerMask::NameToLayer("Balls"));
  auto& templateBody = ballTemplate->AddComponent<Rigidbody2D>();
  // Set on a template that has no body, these values live in the component and must reach the body
  // of each copy.
  templateBody.SetVelocity({0.0f, -2.0f});
  templateBody.SetGravityScale(0.5f);
  ballTemplate->AddComponent<CircleCollider2D>().SetRadius(0.25f);
  GameObject& platform = Box("platform", {0.0f, 0.0f}, {10.0f, 1.0f});
  auto& platformLog = platform.AddComponent<ContactLog>();

  for (float x : {-2.0f, 2.0f}) {
    GameObject& copy = GameObject::Instantiate(*ballTemplate, *scene);
    copy.GetTransform().SetPosition({x, 2.0f, 0.0f});
    EXPECT_NEAR(copy.GetComponent<Rigidbody2D>()->Velocity().y, -2.0f, 1e-5f);
    EXPECT_EQ(copy.GetComponent<Rigidbody2D>()->GravityScale(), 0.5f);
  }
  engine->Advance(2.0);

  EXPECT_EQ(templateBody.Body(), nullptr);  // a template never takes part
  // Both copies carry the template's name, so the two entries are equal and their order does not
  // matter.
  ASSERT_EQ(platformLog.Hooks(), (std::vector<std::string>{"enter spawned", "enter spawned"}));
  for (auto& entry : platformLog.entries) {
    EXPECT_EQ(entry.other->Layer(), LayerMask::NameToLayer("Balls"));
    // 0.5 for the platform's top plus the template's radius of 0.25.
    EXPECT_NEAR(Y(*entry.other), 0.75f, 0.02f);
  }
}

TEST_F(PhysicsComponentsTest, BuoyancyEffectorFloatsABallAtItsMovableSurface) {
  // Water 4 deep whose top is at y = 0; the surface is measured from the object's position.
  GameObject& water = Box("water", {0.0f, -2.0f}, {20.0f, 4.0f}, "Water");
  // The world refuses buoyancy on a solid collider, so the trigger is set before the effector is
  // added.
  water.GetComponent<Collider2D>()->SetTrigger(true);
  auto& effector = water.AddComponent<BuoyancyEffector2D>();
  effector.SetDensity(3.0f);
  effector.SetLinearDrag(5.0f);
  effector.SetSurfaceLevel(2.0f);
  EXPECT_NE(effector.Area(), nullptr);
  GameObject& ball = Ball("ball", {0.0f, 2.0f});

  engine->Advance(6.0);
  // A ball of mass 1 floats at density 3 once a third of a unit of area is wet, about 0.42 of its
  // 0.785, so the centre rests slightly above the surface.
  float floating = Y(ball);
  EXPECT_GT(floating, -0.5f);
  EXPECT_LT(floating, 0.5f);
  EXPECT_LT(std::abs(ball.GetComponent<Rigidbody2D>()->Velocity().y), 0.2f);

  effector.SetSurfaceLevel(1.0f);  // one unit lower
  engine->Advance(6.0);
  // Compared with the first resting height, so the check does not depend on how deep the ball
  // floats.
  EXPECT_NEAR(Y(ball), floating - 1.0f, 0.1f);
}

}  // namespace
