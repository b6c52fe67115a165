/*
 * Checks which analytics events a level reports from its start to a win, a loss or a quit. Tests
 * fire the bus signals by hand and step engine time, so the figures in each expected string follow
 * from the calls before it. Whole strings are compared, which makes field order and number format
 * part of the check.
 */
#include <string>
#include <vector>

#include "game/level_clock.h"
#include "level_scene_fixture.h"

namespace {

using LevelTests::LevelSceneFixture;

class LevelAnalyticsTest : public LevelSceneFixture {
 protected:
  void Launch() { Bus().Fire(App::Level::PlayerBallStartMoveSignal{}); }
  void Quit() { Bus().Fire(Game::LevelQuitSignal{}); }
};

TEST_F(LevelAnalyticsTest, ALostLevelReportsItsFirstDecisionOnlyWithoutOptions) {
  LoadLevel(MakeLevel({4, 6}));
  Launch();
  Launch();
  for (int i = 0; i < 3; ++i) FireExplosion();
  Bus().Fire(App::Level::CameraOnFinishSignal{});
  engine->Advance(3.5);
  ASSERT_TRUE(GetLevel().IsDecided());
  // A later bottom decides the lost level again, and a quit comes after it: neither is reported.
  Bus().Fire(App::Level::BallOnBottomSignal{});
  engine->Advance(6.0);
  Quit();
  // Ten balls put the first star at burst 3, hence one star. The seconds stop at the decision, not
  // at the end of the Advance.
  EXPECT_EQ(analytics->events,
            (std::vector<std::string>{R"(level_started {"level":1})",
                                      R"(level_lost {"level":1,"stars":1,"seconds":3.1,"bursts":3,"launches":2})"}));
}

TEST_F(LevelAnalyticsTest, AWonLevelReportsThreeStarsAndPausesLeaveTheirTimeOut) {
  LoadLevel(MakeLevel({2}));
  Launch();
  auto& clock = *SceneContainer().Resolve<Game::LevelClock>();
  clock.Pause();
  // Engine time runs on while the level clock stands still, so 3.1 seconds are expected, not 13.1.
  engine->Advance(10.0);
  clock.Resume();
  FireExplosion();
  FireExplosion();
  engine->Advance(3.5);
  ASSERT_TRUE(GetLevel().IsDecided());
  ASSERT_EQ(analytics->events.size(), 2u);
  EXPECT_EQ(analytics->events[1], R"(level_won {"level":1,"stars":3,"seconds":3.1,"bursts":2,"launches":1})");
}

TEST_F(LevelAnalyticsTest, LeavingFromThePauseModalBeforeTheDecisionIsAQuitAndEachLoadStartsAgain) {
  LoadLevel(MakeLevel({3}));
  FireExplosion();
  engine->Advance(1.0);
  Quit();
  Quit();
  LoadLevel(MakeLevel({3}));
  // The second quit adds no event. A quit reports zero stars, although one burst of three reaches
  // the first threshold.
  EXPECT_EQ(analytics->events,
            (std::vector<std::string>{R"(level_started {"level":1})",
                                      R"(level_quit {"level":1,"stars":0,"seconds":1.0,"bursts":1,"launches":0})",
                                      R"(level_started {"level":1})"}));
}

}  // namespace
