/*
 * Plays the player ball through injected touches in the fixture's level scene and checks its
 * force, its preview dots and its launch. A press shows the dots, a drag sets the force opposite
 * to its direction, and a release hides the dots, pushes the body and fires the start signal. The
 * scene callback fills the fixture's pointers, so each test runs a frame after Load before it
 * reads them. The trajectory tests build their own small scene, because they need other dot
 * settings or a copied ball.
 */
#include "level_scene_fixture.h"

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace PlayerTests {
namespace {

using PlayerBallTest = LevelSceneTest;

TEST_F(PlayerBallTest, WaitsKinematicWithItsPreviewHiddenUntilTouched) {
  Load();
  // Half a second of gravity would drop a free body by about 1.2 units, so an unchanged position
  // shows that it was never released.
  engine->Advance(0.5);
  EXPECT_TRUE(rigidbody->IsKinematic());
  EXPECT_EQ(rigidbody->Position(), Vec2(0.0f, 0.0f));
  EXPECT_FALSE(dots->ActiveSelf());
}

TEST_F(PlayerBallTest, ABallBuiltDynamicStillWaitsKinematicWhereItStands) {
  Load({.builtAs = BodyType::Dynamic});
  engine->Advance(0.5);
  EXPECT_TRUE(rigidbody->IsKinematic());
  EXPECT_EQ(rigidbody->Position(), Vec2(0.0f, 0.0f));
}

TEST_F(PlayerBallTest, DraggingTwoUnitsDownLaunchesStraightUpWithForceEight) {
  Load();
  engine->RunFrame();
  Touch(TouchAction::Down, {0.0f, 0.0f});
  EXPECT_TRUE(dots->ActiveSelf());
  Touch(TouchAction::Move, {0.0f, -2.0f});
  // The force is the vector from the drag's end back to its start, times 4: (0, 0) - (0, -2) = (0,
  // 2), which gives (0, 8).
  EXPECT_EQ(ball->Force(), Vec2(0.0f, 8.0f));
  // The preview follows the ballistic path of the launch: the first dot is 0.1 s ahead.
  EXPECT_NEAR(trajectory->Dots()[0]->Position().y, 8.0f * 0.1f - 0.5f * 9.81f * 0.01f, 1e-5f);
  EXPECT_NEAR(trajectory->Dots()[0]->Position().x, 0.0f, 1e-6f);
  EXPECT_EQ(startMoves, 0);
  EXPECT_TRUE(rigidbody->IsKinematic());

  engine->Input().InjectTouch(TouchAction::Up, 0, Screen({0.0f, -2.0f}));
  engine->RunFrame();
  EXPECT_FALSE(dots->ActiveSelf());
  EXPECT_FALSE(rigidbody->IsKinematic());
  EXPECT_EQ(startMoves, 1);
  EXPECT_NEAR(rigidbody->Velocity().x, 0.0f, 1e-6f);
  // A force of 8 shows up as a velocity of 8, so it acts as one impulse on a mass of 1. The
  // tolerance leaves no room for a step of gravity before this reading.
  EXPECT_NEAR(rigidbody->Velocity().y, 8.0f, 1e-4f);
  engine->Advance(0.2);
  // The ballistic path gives 8 * 0.2 - 0.5 * 9.81 * 0.04, about 1.4.
  EXPECT_GT(rigidbody->Position().y, 1.0f);
  EXPECT_NEAR(rigidbody->Position().x, 0.0f, 1e-5f);
}

TEST_F(PlayerBallTest, TapWithoutDragLaunchesWithTheLastForceAndFiresEveryTime) {
  Load({.smoothSpeed = 0.0f});  // the camera stays, so screen points keep their world points
  engine->RunFrame();
  // First touch of the level: no force yet, the ball just starts falling.
  Touch(TouchAction::Down, {1.0f, 1.0f});
  // No move came between press and release, so the force keeps its initial zero, yet the ball is
  // still released and the signal still fires.
  Touch(TouchAction::Up, {1.0f, 1.0f});
  EXPECT_EQ(startMoves, 1);
  EXPECT_EQ(ball->Force(), Vec2(0.0f, 0.0f));
  engine->Advance(0.1);
  EXPECT_LT(rigidbody->Velocity().y, 0.0f);

  // A drag while flying, then a tap: both releases push with the same force.
  Touch(TouchAction::Down, {0.0f, 0.0f});
  EXPECT_TRUE(dots->ActiveSelf());
  Touch(TouchAction::Move, {-1.0f, 0.0f});
  Touch(TouchAction::Up, {-1.0f, 0.0f});
  // The drag runs from x = 0 to x = -1, so the force is 1 * 4 to the right.
  EXPECT_EQ(ball->Force(), Vec2(4.0f, 0.0f));
  // Gravity never changes x, so the sideways speed shows the pushes alone.
  const float afterDrag = rigidbody->Velocity().x;
  EXPECT_NEAR(afterDrag, 4.0f, 1e-4f);
  Touch(TouchAction::Down, {3.0f, 3.0f});
  Touch(TouchAction::Up, {3.0f, 3.0f});
  EXPECT_EQ(startMoves, 3);
  // The tap at a new point neither clears nor recomputes the force, and the push adds to the
  // current speed: 4 + 4 = 8.
  EXPECT_NEAR(rigidbody->Velocity().x, afterDrag + 4.0f, 1e-3f);
}

TEST_F(PlayerBallTest, DotsShrinkLinearlyAndStopOnceNoLongerAboveTheMinimum) {
  Load();
  engine->RunFrame();
  ASSERT_EQ(trajectory->Dots().size(), 5u);
  // The scale falls by 1.0 / 5 = 0.2 per dot while it is above the minimum of 0.5. The third dot,
  // at 0.6, still allows one more step, so the fourth lands on 0.4, below the minimum, and the
  // fifth stays there.
  const float expected[] = {1.0f, 0.8f, 0.6f, 0.4f, 0.4f};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(trajectory->Dots()[i]->LocalScale().x, expected[i], 1e-6f) << "dot " << i;
    EXPECT_EQ(trajectory->Dots()[i]->Parent(), &dots->GetTransform());
  }
  // Only the copies are scaled; shrinking the shared template would affect every later dot made
  // from it.
  EXPECT_EQ(dotTemplate->GetTransform().LocalScale(), Vec3(1.0f, 1.0f, 1.0f));
}

TEST_F(PlayerBallTest, WithoutForceTheFirstDotIsOneStepOfFallBelowTheBall) {
  Load({.ballPosition = {0.5f, 2.0f}});
  engine->RunFrame();
  trajectory->UpdateDots({0.5f, 2.0f, 0.0f}, {0.0f, 0.0f});
  // Dot i stands (i + 1) * 0.1 s ahead: 0.5 * 9.81 * 0.01 = 0.04905 for the first, and four times
  // that, 0.1962, for the second.
  EXPECT_NEAR(trajectory->Dots()[0]->Position().y, 2.0f - 0.04905f, 1e-6f);
  EXPECT_NEAR(trajectory->Dots()[1]->Position().y, 2.0f - 0.1962f, 1e-6f);
  EXPECT_FLOAT_EQ(trajectory->Dots()[4]->Position().x, 0.5f);
}

TEST(TrajectoryTest, NoDotsBelowOne) {
  TestSupport::TestEngine engine;
  engine->Scenes().RegisterScene("S", 0, [](Scene&, Container&) {});
  engine->Scenes().LoadSceneAsync("S", LoadSceneMode::Single);
  engine->RunFrame();
  Scene& scene = *engine->Scenes().ActiveScene();
  GameObject& parent = GameObject::Create("Dots", scene);
  auto& trajectory = GameObject::Create("Ball", scene).AddComponent<Trajectory>();
  trajectory.SetDotsNumber(0);
  trajectory.SetDotsParent(&parent);
  trajectory.SetDotTemplate(GameObject::CreateTemplate("Dot"));
  engine->RunFrame();
  EXPECT_TRUE(trajectory.Dots().empty());
  EXPECT_EQ(parent.GetTransform().ChildCount(), 0);
  // With no dots an update must do nothing, not reach for a first element.
  EXPECT_NO_THROW(trajectory.UpdateDots({}, {1.0f, 1.0f}));
}

}  // namespace
}  // namespace PlayerTests

namespace PlayerTests {
namespace {

TEST(TrajectoryTest, ACopiedBallUsesTheDotsParentInsideItsOwnCopy) {
  TestSupport::TestEngine engine;
  engine->Scenes().RegisterScene("S", 0, [](Scene&, Container&) {});
  engine->Scenes().LoadSceneAsync("S", LoadSceneMode::Single);
  engine->RunFrame();
  auto ballTemplate = GameObject::CreateTemplate("Ball");
  GameObject& templateDots = GameObject::Create("Dots", &ballTemplate->GetTransform());
  auto& trajectory = ballTemplate->AddComponent<Trajectory>();
  trajectory.SetDotsNumber(2);
  // This points inside the template's own tree, so instantiating must redirect it to the matching
  // child of the copy.
  trajectory.SetDotsParent(&templateDots);
  trajectory.SetDotTemplate(GameObject::CreateTemplate("Dot"));

  GameObject& copy = GameObject::Instantiate(*ballTemplate, *engine->Scenes().ActiveScene());
  engine->RunFrame();
  Transform* copyDots = copy.GetTransform().Find("Dots");
  ASSERT_NE(copyDots, nullptr);
  EXPECT_FALSE(copyDots->Owner().ActiveSelf());
  EXPECT_EQ(copyDots->ChildCount(), 2);
  // If the copy still pointed at the template's child, that child would now be hidden and hold the
  // two dots.
  EXPECT_TRUE(templateDots.ActiveSelf());
  EXPECT_EQ(templateDots.GetTransform().ChildCount(), 0);
}

TEST_F(PlayerBallTest, PressesOnTheInterfaceAndTouchesFromBeforeTheLevelDoNotLaunch) {
  // A touch already down when the level appears (the press on the previous scene's button).
  engine->Input().InjectTouch(TouchAction::Down, 0, Screen({1.0f, 1.0f}));
  engine->RunFrame();
  Load({.smoothSpeed = 0.0f});
  // The level sees this release without having seen its press, so it must not count as a tap.
  Touch(TouchAction::Up, {1.0f, 1.0f});
  EXPECT_EQ(startMoves, 0);

  // A button over the game: a full-screen panel of the interface, as an open modal is.
  GameObject& canvas = GameObject::Create("Canvas", *engine->Scenes().ActiveScene());
  canvas.AddComponent<Canvas>();
  GameObject& panel = GameObject::Create("Panel", &canvas.GetTransform());
  panel.AddComponent<RectTransform>().Stretch();
  panel.AddComponent<Image>();
  // The panel needs a frame in the scene before the touch that it is meant to catch.
  engine->RunFrame();
  Touch(TouchAction::Down, {0.0f, 0.0f});
  EXPECT_FALSE(dots->ActiveSelf());
  Touch(TouchAction::Up, {0.0f, 0.0f});
  EXPECT_EQ(startMoves, 0);
  EXPECT_TRUE(rigidbody->IsKinematic());

  // The same tap launches once the panel is off, which shows that the panel was what held it back.
  panel.SetActive(false);
  Touch(TouchAction::Down, {0.0f, 0.0f});
  Touch(TouchAction::Up, {0.0f, 0.0f});
  EXPECT_EQ(startMoves, 1);
}

}  // namespace
}  // namespace PlayerTests
