/*
 * Checks when a running level is decided and how, by firing signals on the scene's bus and
 * advancing the stepped clock to just before and just after the expected moment. The first trigger
 * starts a countdown of three seconds; when it has run out, the level is won if all explosive
 * balls have burst and lost otherwise. The outcome is read from the modal shown and from the
 * recorded finish calls.
 */
#include <gtest/gtest.h>

#include "level_scene_fixture.h"

namespace LevelTests {
namespace {

using App::Level::BallOnBottomSignal;
using App::Level::CameraOnFinishSignal;
using UI::Modals::NextLevelModal;
using UI::Modals::RestartLevelModal;

class LevelRuntimeTest : public LevelSceneFixture {
 protected:
  // Winning and losing both bring up a modal, so any current modal means that the level has been
  // decided.
  bool Decided() { return Modals().Current() != nullptr; }
};

TEST_F(LevelRuntimeTest, LevelWithoutExplosiveBallsIsWonAfterTheBottomCountdown) {
  LoadLevel(MakeLevel({0, 0}));
  engine->Advance(10.0);
  EXPECT_FALSE(Decided()) << "nothing ends a level before a trigger";

  Bus().Fire(BallOnBottomSignal{});
  // Three seconds of countdown and a small margin for the frames that decide.
  engine->Advance(3.1);
  EXPECT_EQ(gameService->finishCount, 1);
  EXPECT_NE(dynamic_cast<NextLevelModal*>(Modals().Current()), nullptr);
}

class CountdownTest : public LevelRuntimeTest, public ::testing::WithParamInterface<int> {};

TEST_P(CountdownTest, FirstTriggerAlwaysLeavesThreeSeconds) {
  LoadLevel(MakeLevel({1}));
  switch (GetParam()) {
    case 0: Bus().Fire(BallOnBottomSignal{}); break;
    case 1: Bus().Fire(CameraOnFinishSignal{}); break;
    // The level has a single ball, so this burst is the last one and starts the countdown as the
    // other two triggers do.
    case 2: FireExplosion(); break;
  }
  engine->Advance(2.9);
  EXPECT_FALSE(Decided());
  engine->Advance(0.2);
  EXPECT_TRUE(Decided());
}

INSTANTIATE_TEST_SUITE_P(BottomCameraAndLastBurst, CountdownTest, ::testing::Values(0, 1, 2));

// Frames of a quarter second bring the first countdown's three seconds to exactly 0 in 12 frames.
constexpr double kQuarter = 0.25;

TEST_F(LevelRuntimeTest, TheCountdownDecidesOnlyOnceItHasRunPastZero) {
  LoadLevel(MakeLevel({1}));
  Bus().Fire(BallOnBottomSignal{});
  // Twelve frames bring 3.0 to exactly 0, the thirteenth to -0.25, and only the next one decides.
  // A quarter is exact in binary, so no rounding blurs the zero.
  for (int i = 0; i < 13; ++i) engine->RunFrame(kQuarter);
  EXPECT_FALSE(Decided()) << "at exactly 0 the countdown runs one more frame";
  engine->RunFrame(kQuarter);
  EXPECT_TRUE(Decided());
}

TEST_F(LevelRuntimeTest, ACameraFinishAfterTheCountdownRanOutArmsTwoSeconds) {
  LoadLevel(MakeLevel({1}));
  Bus().Fire(BallOnBottomSignal{});
  for (int i = 0; i < 13; ++i) engine->RunFrame(kQuarter);
  ASSERT_FALSE(Decided());
  // The countdown stands below 0, to be decided in the next frame: the camera arms it again.
  Bus().Fire(CameraOnFinishSignal{});
  // Two seconds are used up after 8 frames, the ninth goes below 0 and the tenth decides.
  for (int i = 0; i < 9; ++i) engine->RunFrame(kQuarter);
  EXPECT_FALSE(Decided());
  engine->RunFrame(kQuarter);
  EXPECT_TRUE(Decided());
}

TEST_F(LevelRuntimeTest, LaterTriggerDoesNotExtendARunningCountdown) {
  LoadLevel(MakeLevel({2}));
  Bus().Fire(CameraOnFinishSignal{});
  engine->Advance(2.0);
  Bus().Fire(BallOnBottomSignal{});
  // The total is now 3.1 seconds since the camera signal. Had the bottom signal started a new
  // three seconds at 2.0, nothing would be decided before 5.0. Both balls are unburst, hence the
  // restart modal.
  engine->Advance(1.1);
  EXPECT_NE(dynamic_cast<RestartLevelModal*>(Modals().Current()), nullptr);
}

TEST_F(LevelRuntimeTest, AllBallsBurstDuringCameraCountdownWinWhenItEnds) {
  LoadLevel(MakeLevel({1, 1}));
  Bus().Fire(CameraOnFinishSignal{});
  engine->Advance(1.0);
  FireExplosion();
  FireExplosion();
  // At 2.9 seconds the level is still open: the last burst neither ends the countdown early nor
  // starts it afresh.
  engine->Advance(1.9);
  EXPECT_FALSE(Decided());
  engine->Advance(0.2);
  EXPECT_EQ(gameService->finishCount, 1);
  EXPECT_NE(dynamic_cast<NextLevelModal*>(Modals().Current()), nullptr);
}

TEST_F(LevelRuntimeTest, LostLevelEnqueuesAnotherRestartModalFiveSecondsAfterALaterBottom) {
  LoadLevel(MakeLevel({2}));
  // One of two balls bursts, so this is not the last burst and the level can still be lost.
  FireExplosion();
  Bus().Fire(CameraOnFinishSignal{});
  engine->Advance(3.1);
  ASSERT_EQ(CountModals<RestartLevelModal>(), 1);
  EXPECT_EQ(gameService->finishCount, 0);

  Bus().Fire(CameraOnFinishSignal{});  // no longer heard after the decision
  Bus().Fire(BallOnBottomSignal{});
  engine->Advance(4.9);
  EXPECT_EQ(CountModals<RestartLevelModal>(), 1);
  engine->Advance(0.2);
  EXPECT_EQ(CountModals<RestartLevelModal>(), 2);
}

TEST_F(LevelRuntimeTest, EachExplosionPlaysOneOfTheThreeBurstSounds) {
  LoadLevel(MakeLevel({3, 3}));
  // More bursts than the six balls, to give each of the three sounds ample chance to turn up.
  for (int i = 0; i < 30; ++i) FireExplosion();
  ASSERT_EQ(audioService->requested.size(), 30u);
  for (Kiln::AudioSourceComponent* source : audioService->sources) EXPECT_TRUE(source->HasBeenPlayed());
  bool seen[3] = {};
  for (Services::Audio::AudioSourceType type : audioService->requested) {
    // Works only while the three burst sounds are consecutive enum values. The range check comes
    // before the array is indexed.
    int index = static_cast<int>(type) - static_cast<int>(Services::Audio::AudioSourceType::BallExplosion1);
    ASSERT_TRUE(index >= 0 && index < 3) << static_cast<int>(type);
    seen[index] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(LevelRuntimeTest, LeavingTheSceneRemovesTheSubscriptions) {
  LoadLevel(MakeLevel({1}));
  // The shared pointer keeps the bus alive after its scene is gone, so the counts can still be
  // read.
  std::shared_ptr<Kiln::SignalBus> bus = SceneContainer().Resolve<Kiln::SignalBus>();
  // Without this check the zeros below could also come from a level that never subscribed.
  ASSERT_GT(bus->SubscriberCount<App::Level::BallExplodedSignal>(), 0u);
  ASSERT_NE(engine->Scenes().UnloadSceneAsync(engine->Scenes().ActiveScene()->Name()), nullptr);
  engine->RunFrame();
  EXPECT_EQ(bus->SubscriberCount<App::Level::BallExplodedSignal>(), 0u);
  EXPECT_EQ(bus->SubscriberCount<BallOnBottomSignal>(), 0u);
  EXPECT_EQ(bus->SubscriberCount<CameraOnFinishSignal>(), 0u);
}

}  // namespace
}  // namespace LevelTests
