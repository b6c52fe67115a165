#include "level_scene_fixture.h"

namespace PlayerTests {
namespace {

using CameraFollowTest = LevelSceneTest;

// Frames of a quarter second with speed 4: the camera steps down exactly one unit per frame.
constexpr double kFrame = 0.25;

// A copy of a camera takes the follow settings whole: the speed, and a target outside the copied
// tree as it is or one inside it as its copy.
TEST(CameraFollowCloneTest, EveryAuthoredSettingArrivesInTheCopy) {
  auto ball = GameObject::CreateTemplate("Ball");
  for (bool targetInside : {false, true}) {
    SCOPED_TRACE(targetInside ? "target inside the copy" : "target outside the copy");
    auto camera = GameObject::CreateTemplate("Camera");
    Transform& inside = GameObject::Create("Marker", &camera->GetTransform()).GetTransform();
    const CameraFollow::Settings settings{.target = targetInside ? &inside : &ball->GetTransform(), .smoothSpeed = 2.5f};
    camera->AddComponent<CameraFollow>(settings);
    std::unique_ptr<GameObject> copy = camera->CloneTemplate();
    CameraFollow::Settings expected = settings;
    if (targetInside) expected.target = copy->GetTransform().Find("Marker");
    EXPECT_EQ(copy->GetComponent<CameraFollow>()->GetSettings(), expected);
  }
}

TEST_F(CameraFollowTest, BeforeLaunchTheCameraStaysButABallAlreadyAtTheBottomIsReportedOnce) {
  Load({.ballPosition = {0.0f, -7.5f}});
  for (int i = 0; i < 8; ++i) engine->RunFrame(kFrame);
  EXPECT_EQ(follow->MinBallY(), -6.0f);
  EXPECT_EQ(camera->Position().y, 0.0f);
  EXPECT_EQ(ballOnBottom, 1);
  EXPECT_EQ(cameraOnFinish, 0);
}

// The ball's height and whether it counts as at the bottom (the lowest platform is at -6).
class BottomMarginTest : public LevelSceneTest, public ::testing::WithParamInterface<std::pair<float, int>> {};

TEST_P(BottomMarginTest, TheBallIsAtTheBottomOnlyMoreThanOneUnitBelowTheLowestPlatform) {
  Load({.ballPosition = {0.0f, GetParam().first}});
  for (int i = 0; i < 4; ++i) engine->RunFrame(kFrame);
  EXPECT_EQ(ballOnBottom, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Heights, BottomMarginTest,
                         ::testing::Values(std::pair{-6.5f, 0}, std::pair{-7.0f, 0}, std::pair{-7.05f, 1}));

TEST_F(CameraFollowTest, ScrollsDownAfterLaunchAndFinishesOnceInTheFrameAfterPassingTheBottom) {
  Load({.cameraY = 0.5f});
  engine->RunFrame(kFrame);
  Touch(TouchAction::Down, {0.0f, 0.5f});
  engine->Input().InjectTouch(TouchAction::Up, 0, Screen({0.0f, 0.5f}));
  engine->RunFrame(kFrame);  // launched in this frame's update, moved after it
  EXPECT_EQ(camera->Position().y, -0.5f);
  for (int i = 0; i < 5; ++i) engine->RunFrame(kFrame);
  EXPECT_EQ(camera->Position().y, -5.5f);
  engine->RunFrame(kFrame);  // the last step carries it below the bottom
  EXPECT_EQ(camera->Position().y, -6.5f);
  EXPECT_EQ(cameraOnFinish, 0);
  engine->RunFrame(kFrame);
  EXPECT_EQ(cameraOnFinish, 1);
  // The falling ball reaches the bottom too; neither signal repeats while things stay there.
  for (int i = 0; i < 12; ++i) engine->RunFrame(kFrame);
  EXPECT_EQ(camera->Position().y, -6.5f);
  EXPECT_LT(rigidbody->Position().y, -7.0f);
  EXPECT_EQ(ballOnBottom, 1);
  EXPECT_EQ(cameraOnFinish, 1);
  EXPECT_EQ(camera->Position().x, 0.0f);
  EXPECT_EQ(camera->Position().z, -10.0f);
}

TEST_F(CameraFollowTest, ACameraComingToRestExactlyOnTheBottomDoesNotFinish) {
  Load();
  engine->RunFrame(kFrame);
  engine->Scenes().ActiveScene()->GetContainer()->Resolve<SignalBus>()->Fire(App::Level::PlayerBallStartMoveSignal{});
  for (int i = 0; i < 10; ++i) engine->RunFrame(kFrame);
  EXPECT_EQ(camera->Position().y, -6.0f);
  EXPECT_EQ(cameraOnFinish, 0);
}

TEST_F(CameraFollowTest, ACameraStartingBelowTheBottomFinishesInItsFirstFrame) {
  Load({.cameraY = -6.25f});
  engine->RunFrame(kFrame);
  EXPECT_EQ(cameraOnFinish, 1);
  EXPECT_EQ(startMoves, 0);
  engine->RunFrame(kFrame);
  EXPECT_EQ(cameraOnFinish, 1);
  EXPECT_EQ(camera->Position().y, -6.25f);
}

TEST(CameraFollowConstruct, ALevelWithoutPlatformsIsRefused) {
  TestSupport::TestEngine engine;
  Container container(&engine->ProjectContainer());
  SignalBusInstaller::Install(container);
  container.BindInstance(std::make_shared<Configs::Level::LevelConfig>());
  CameraFollow follow;
  EXPECT_THROW(follow.Construct(container), std::invalid_argument);
}

}  // namespace
}  // namespace PlayerTests
