/*
 * Exercises what happens when an explosive ball bursts, and how the progress bar answers to
 * bursts, in a level scene stepped by the test engine. The first fixture lets physics bodies
 * collide and records what holds at the moment of each BallExplodedSignal. The bar tests call
 * FireExplosion instead of staging collisions, then read the star flags and the fill of the drawn
 * image. Settings and stored scores are put in place before a level is loaded, and objects are
 * looked up after it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/level/explosive_ball.h"
#include "game/level/platform.h"
#include "game/level/player_scores_widget.h"
#include "game/level/progress_bar.h"
#include "game/level/spawned_ball.h"
#include "level_scene_fixture.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/tween/tween_runner.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace LevelTests {
namespace {

using Kiln::GameObject;
using Kiln::Vec2;
using Kiln::Vec3;
using App::Level::BallExplodedSignal;
using App::Level::ExplosiveBall;
using App::Level::SpawnedBall;

class ExplosionsTest : public LevelSceneFixture {
 protected:
  // Tests set gameConfig before calling this. A spawn count of zero becomes 3, while a count
  // already chosen, such as 5, is kept.
  void LoadWithSignalLog(std::shared_ptr<Configs::Level::LevelConfig> level) {
    if (gameConfig->spawnBallsCount == 0) gameConfig->spawnBallsCount = 3;
    LoadLevel(std::move(level));
    // Positions are copied inside the handler because the bodies move on afterwards; read after
    // Advance, they would no longer show the moment of the burst.
    signalLog = Bus().Subscribe<BallExplodedSignal>([this](const BallExplodedSignal& signal) {
      signals.push_back(signal.BallExplosionPosition);
      if (hitter) hitterPositions.push_back(hitter->GetTransform().Position());
      spawnedAtSignal.clear();
      for (SpawnedBall* ball : FindAll<SpawnedBall>()) {
        // The hitter is a SpawnedBall too, so it is left out; otherwise a shower of 5 would be
        // counted as 6.
        if (&ball->Owner() != hitter) spawnedAtSignal.push_back(ball->GetTransform().Position());
      }
    });
  }

  // A spawned ball from the level's factory, dropped from `position`.
  GameObject& DropBall(Vec3 position) {
    SpawnedBall& ball = SceneContainer().Resolve<SpawnedBall::Factory>()->Create();
    ball.GetTransform().SetPosition(position);
    ball.Owner().GetComponent<Kiln::Rigidbody2D>()->SetVelocity({0.0f, -2.0f});
    // Only the latest dropped ball is the hitter. After two drops, the first one counts among the
    // spawned balls in spawnedAtSignal.
    hitter = &ball.Owner();
    return ball.Owner();
  }

  // An explosive ball that falls (explosive balls normally sit still), on its usual layer.
  GameObject& DropExplosiveBall(Vec3 position) {
    // The components go on a template, and the scene container is handed over when it is
    // instantiated. Unlike DropBall this leaves hitter alone, so a burst would add to signals but
    // not to hitterPositions.
    auto falling = GameObject::CreateTemplate("FallingExplosive");
    falling->SetLayer(Kiln::LayerMask::NameToLayer("Platforms"));
    falling->AddComponent<Kiln::Rigidbody2D>();
    falling->AddComponent<Kiln::CircleCollider2D>().SetRadius(0.35f);
    falling->AddComponent<ExplosiveBall>();
    GameObject& ball = GameObject::Instantiate(*falling, *engine->Scenes().ActiveScene(), &SceneContainer());
    ball.GetTransform().SetPosition(position);
    return ball;
  }

  Kiln::Subscription signalLog;
  std::vector<Vec3> signals;
  // Pairs index by index with signals as long as DropBall ran before the first burst.
  std::vector<Vec3> hitterPositions;
  // Emptied at each signal, so it describes the last burst only.
  std::vector<Vec3> spawnedAtSignal;
  GameObject* hitter = nullptr;
};

TEST_F(ExplosionsTest, BallHittingAnExplosiveBallBurstsItOnceAtTheHittersPosition) {
  LoadWithSignalLog(MakeLevel({1}));
  ExplosiveBall* target = FindAll<ExplosiveBall>().at(0);
  Vec3 targetPosition = target->GetTransform().Position();
  DropBall(targetPosition + Vec3(0.0f, 1.0f, 0.0f));
  engine->Advance(1.0);

  ASSERT_EQ(signals.size(), 1u);
  // Exact equality is right here: both values belong to the same instant, with no physics step
  // between them.
  EXPECT_EQ(signals[0], hitterPositions[0]);
  EXPECT_GT(signals[0].y, targetPosition.y + 0.3f) << "the hitting ball's position, not the explosive ball's";
  EXPECT_TRUE(FindAll<ExplosiveBall>().empty());
  EXPECT_EQ(GetLevel().ExplodedBallsCount(), 1);
}

TEST_F(ExplosionsTest, AnExplosiveBallHitByTwoBallsInOneStepBurstsOnce) {
  LoadWithSignalLog(MakeLevel({1}));
  Vec3 target = FindAll<ExplosiveBall>().at(0)->GetTransform().Position();
  // Side by side above it, falling together: both touch it in the same step.
  DropBall(target + Vec3(-0.1f, 0.8f, 0.0f));
  DropBall(target + Vec3(0.1f, 0.8f, 0.0f));
  engine->Advance(1.0);
  // The signal count and the level's own counter are checked separately, since a double burst
  // could show in either.
  EXPECT_EQ(signals.size(), 1u);
  EXPECT_EQ(GetLevel().ExplodedBallsCount(), 1);
}

TEST_F(ExplosionsTest, EachBurstSpawnsTheConfiguredShowerAtTheHittersPosition) {
  gameConfig->spawnBallsCount = 5;
  LoadWithSignalLog(MakeLevel({1}));
  DropBall(FindAll<ExplosiveBall>().at(0)->GetTransform().Position() + Vec3(0.0f, 1.0f, 0.0f));
  engine->Advance(1.0);

  ASSERT_EQ(signals.size(), 1u);
  // The snapshot comes from inside the handler, so this also requires the shower to exist by the
  // time the signal reaches this subscriber.
  ASSERT_EQ(spawnedAtSignal.size(), 5u);
  for (Vec3 position : spawnedAtSignal) EXPECT_EQ(position, signals[0]);
  // One sound is requested for the whole burst, not one for each spawned ball.
  EXPECT_EQ(audioService->requested.size(), 1u);
}

TEST_F(ExplosionsTest, ExplosiveBallTouchingAPlatformOrAnotherExplosiveBallDoesNotBurst) {
  LoadWithSignalLog(MakeLevel({1}));
  Vec3 sitting = FindAll<ExplosiveBall>().at(0)->GetTransform().Position();
  DropExplosiveBall(sitting + Vec3(0.1f, 1.0f, 0.0f));
  Vec3 platform = FindAll<App::Platform::Platform>().at(0)->GetTransform().Position();
  DropExplosiveBall(platform + Vec3(1.2f, 1.0f, 0.0f));
  engine->Advance(1.5);

  EXPECT_TRUE(signals.empty());
  // One ball from the level plus the two dropped here.
  EXPECT_EQ(FindAll<ExplosiveBall>().size(), 3u);
}

class ProgressBarTest : public LevelSceneFixture {
 protected:
  // These helpers search the scene on each call, so they need a loaded level and keep no pointer
  // from an earlier one.
  App::Level::ProgressBar& Bar() { return *FindAll<App::Level::ProgressBar>().at(0); }
  // Reads the drawn image, not the bar's own state, so it lags behind the stars while the fill
  // animates.
  float Fill() { return Kiln::GameObject::Find("ProgressBar")->GetComponent<Kiln::Image>()->FillAmount(); }
  std::vector<bool> Lit() { return {Bar().IsStarLit(0), Bar().IsStarLit(1), Bar().IsStarLit(2)}; }
};

// One row of the table: the number of explosive balls and the burst count at which each star
// should light.
struct Thresholds {
  int balls;
  float star1, star2, star3;
};

class ProgressThresholdsTest : public ProgressBarTest, public ::testing::WithParamInterface<Thresholds> {};

TEST_P(ProgressThresholdsTest, ThirdsRoundedDownAndLitAtStartWhenZero) {
  const Thresholds& expected = GetParam();
  LoadLevel(MakeLevel({expected.balls}));
  EXPECT_FLOAT_EQ(Bar().StarThreshold(0), expected.star1);
  EXPECT_FLOAT_EQ(Bar().StarThreshold(1), expected.star2);
  EXPECT_FLOAT_EQ(Bar().StarThreshold(2), expected.star3);
  // A threshold of zero is already met before the first burst. The third star needs as many bursts
  // as there are balls, so it starts dark in each row.
  EXPECT_EQ(Lit(), (std::vector<bool>{expected.star1 == 0, expected.star2 == 0, false}));
}

// The second star is twice the rounded third, not two thirds rounded. With 2 balls the third is 0,
// so the second threshold is 0, where 2 * 2 / 3 would give 1. With 10 balls the values are 3, 6
// and 10.
INSTANTIATE_TEST_SUITE_P(BallCounts, ProgressThresholdsTest,
                         ::testing::Values(Thresholds{1, 0, 0, 1}, Thresholds{2, 0, 0, 2}, Thresholds{10, 3, 6, 10}));

TEST_F(ProgressBarTest, TenBallsLightStarsAtThirdSixthAndTenthBurst) {
  LoadLevel(MakeLevel({4, 3, 3}));
  std::vector<std::vector<bool>> litAfter;
  for (int burst = 1; burst <= 10; ++burst) {
    FireExplosion();
    // Gives the fill time to settle, so that burst 5 of 10 reads exactly 0.5.
    engine->Advance(0.3);
    litAfter.push_back(Lit());
    if (burst == 5) {
      EXPECT_FLOAT_EQ(Fill(), 0.5f);
    }
  }
  // Index i holds the state after burst i + 1. The checks sit on both sides of each threshold:
  // bursts 2 and 3, 5 and 6, 9 and 10.
  EXPECT_EQ(litAfter[1], (std::vector<bool>{false, false, false}));
  EXPECT_EQ(litAfter[2], (std::vector<bool>{true, false, false}));
  EXPECT_EQ(litAfter[4], (std::vector<bool>{true, false, false}));
  EXPECT_EQ(litAfter[5], (std::vector<bool>{true, true, false}));
  EXPECT_EQ(litAfter[8], (std::vector<bool>{true, true, false}));
  EXPECT_EQ(litAfter[9], (std::vector<bool>{true, true, true}));
  EXPECT_FLOAT_EQ(Fill(), 1.0f);
}

TEST_F(ProgressBarTest, TheStarsStandAtTheLeftThirdTheMiddleAndTheRightThirdOfTheBar) {
  LoadLevel(MakeLevel({4, 3, 3}));
  engine->RunFrame();
  const Kiln::RectTransform* bar = Kiln::GameObject::Find("ProgressBar")->GetComponent<Kiln::Image>()->GetRectTransform();
  const float third = bar->Size().x / 3.0f;
  for (int star = 0; star < 3; ++star) {
    SCOPED_TRACE(star);
    const Kiln::GameObject* image = Kiln::GameObject::Find("Star" + std::to_string(star + 1));
    const Kiln::Vec2 position = image->GetComponent<Kiln::Image>()->GetRectTransform()->LocalPosition();
    // star - 1 runs over -1, 0 and 1, so on a bar 300 wide the stars would stand at -100, 0 and
    // +100 from its position.
    EXPECT_FLOAT_EQ(position.x, bar->LocalPosition().x + third * static_cast<float>(star - 1));
    EXPECT_FLOAT_EQ(position.y, bar->LocalPosition().y);
  }
}

TEST_F(ProgressBarTest, BurstsWithinOneFrameShowWithOneFillAnimation) {
  LoadLevel(MakeLevel({4, 3, 3}));
  // Lets the animations of the level's start run out, so that the one tween counted below belongs
  // to the bursts.
  engine->Advance(0.5);
  ASSERT_EQ(engine->Tweens().RunningCount(), 0u);
  FireExplosion();
  FireExplosion();
  FireExplosion();
  engine->RunFrame();
  EXPECT_EQ(engine->Tweens().RunningCount(), 1u);
  // The star is lit within the same frame, while the fill is still on its way to 3 / 10.
  EXPECT_TRUE(Bar().IsStarLit(0));
  engine->Advance(0.3);
  EXPECT_FLOAT_EQ(Fill(), 0.3f);
  EXPECT_EQ(engine->Tweens().RunningCount(), 0u);
}

TEST_F(ProgressBarTest, BurstsAfterALossLightNoMoreStarsThanTheRestartModalShows) {
  LoadLevel(MakeLevel({3}));
  FireExplosion();
  FireExplosion();
  Bus().Fire(App::Level::CameraOnFinishSignal{});
  engine->Advance(3.2);
  // The modal shows that the loss has been decided, which is the state the late burst has to meet.
  ASSERT_NE(dynamic_cast<UI::Modals::RestartLevelModal*>(Modals().Current()), nullptr);
  // A ball of the last shower lands on the last explosive ball after the decision.
  FireExplosion();
  engine->Advance(0.3);
  // With 3 balls the thresholds are 1, 2 and 3. A third burst that still counted would light the
  // last star and fill the bar to 1.0.
  EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false}));
  EXPECT_FLOAT_EQ(Fill(), 2.0f / 3.0f);
}

// With zero balls there is no ratio of bursts to balls to show, so the bar has to be full without
// any burst being fired.
TEST_F(ProgressBarTest, LevelWithoutExplosiveBallsShowsAFullBar) {
  LoadLevel(MakeLevel({0}));
  engine->Advance(0.3);
  EXPECT_FLOAT_EQ(Fill(), 1.0f);
  EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true}));
}

TEST_F(LevelSceneFixture, ScoreWidgetShowsTheStoredScoreAndAddsFourteen) {
  engine->Prefs().SetInt("player_score", 28);
  LoadLevel(MakeLevel({1}));
  engine->RunFrame();
  EXPECT_EQ(Kiln::GameObject::Find("ScoreText")->GetComponent<Kiln::Text>()->text, "28");
  FindAll<App::Level::PlayerScoresWidget>().at(0)->AddScores();
  // 28 + 14 = 42, read from the stored preference and not from the text.
  EXPECT_EQ(engine->Prefs().GetInt("player_score"), 42);
}

}  // namespace
}  // namespace LevelTests
