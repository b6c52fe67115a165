/*
 * Checks what the player sees and hears around bursts, launches and decisions: the chain text, the
 * shaken view, the counted-up score, the sounds and the hand of the first level. Services and
 * stored values are set before each load, then signals or touches are sent and time is stepped.
 * The step lengths matter, because several checks fall in the middle of an animation or on one
 * side of a time limit.
 */
#include <string>

#include "game/game_service.h"
#include "game/level/chain_counter.h"
#include "game/level/first_touch_hand.h"
#include "level_scene_fixture.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

namespace {

using LevelTests::LevelSceneFixture;

class LevelFeedbackTest : public LevelSceneFixture {
 protected:
  // Looked up by name on each call, so the helpers stay valid in tests that load more than one
  // level.
  std::string ChainText() { return Kiln::GameObject::Find("ChainText")->GetComponent<Kiln::Text>()->text; }
  std::string ScoreText() { return Kiln::GameObject::Find("ScoreText")->GetComponent<Kiln::Text>()->text; }
  Kiln::Camera& Camera() { return *Kiln::Camera::Main(); }
};

TEST_F(LevelFeedbackTest, BurstsThatFollowEachOtherCountAChain) {
  LoadLevel(MakeLevel({6}));
  FireExplosion();
  engine->RunFrame();
  EXPECT_EQ(ChainText(), "+1");
  engine->Advance(0.5);
  FireExplosion();
  engine->RunFrame();
  // The escape takes exactly four hex digits, so this is the multiplication sign followed by the
  // digit 2.
  EXPECT_EQ(ChainText(), "Chain \u00D72");
  engine->Advance(0.5);
  FireExplosion();
  engine->RunFrame();
  EXPECT_EQ(ChainText(), "Chain \u00D73");
  // A gap of half a second continued the chain above; a full second ends it, and the count starts
  // again at one.
  engine->Advance(1.0);
  FireExplosion();
  engine->RunFrame();
  EXPECT_EQ(ChainText(), "+1");
}

// A long chain shakes only what is drawn: the camera's position and the aim's conversion stay.
TEST_F(LevelFeedbackTest, ALongChainShakesTheDrawnViewOnlyAndOnlyWithVibrationOn) {
  for (bool vibration : {true, false}) {
    SCOPED_TRACE(vibration ? "vibration on" : "vibration off");
    vibrationService->available = vibration;
    LoadLevel(MakeLevel({8}));
    const Kiln::Vec3 position = Camera().GetTransform().Position();
    // Taken before the bursts, so the same screen point can be converted again while the view is
    // shaking.
    const Kiln::Vec3 aimed = Camera().ScreenToWorldPoint({360.0f, 900.0f, 0.0f});
    // Fires just enough bursts to reach the shake limit, with no time between them, so they form
    // one chain.
    for (int i = 0; i < App::Level::ChainCounter::kShakeChain; ++i) FireExplosion();
    engine->RunFrame();
    engine->RunFrame();
    // One expectation serves both rounds: the offset must be non-zero exactly when vibration is
    // on.
    EXPECT_EQ(Camera().drawOffset != Kiln::Vec2{}, vibration);
    EXPECT_EQ(Camera().GetTransform().Position(), position);
    EXPECT_EQ(Camera().ScreenToWorldPoint({360.0f, 900.0f, 0.0f}), aimed);
    engine->Advance(0.5);
    EXPECT_EQ(Camera().drawOffset, Kiln::Vec2{});
  }
}

TEST_F(LevelFeedbackTest, TheScoreCountsUpToTheStoredScoreOnceTheLevelIsWon) {
  engine->Prefs().SetInt(Game::GameService::kPlayerScoreKey, 10);
  LoadLevel(MakeLevel({2}));
  engine->RunFrame();
  EXPECT_EQ(ScoreText(), "10");
  // What the finish stores (this game service stores nothing).
  engine->Prefs().SetInt(Game::GameService::kPlayerScoreKey, 24);
  FireExplosion();
  FireExplosion();
  engine->Advance(3.0);
  // Both balls have burst, but the text waits for the decision. The next 0.55 seconds pass that
  // point and stop partway through the count, so the number shown lies strictly between 10 and 24.
  EXPECT_EQ(ScoreText(), "10");
  engine->Advance(0.55);
  ASSERT_TRUE(GetLevel().IsDecided());
  const int shown = std::stoi(ScoreText());
  EXPECT_GT(shown, 10);
  EXPECT_LT(shown, 24);
  engine->Advance(1.0);
  EXPECT_EQ(ScoreText(), "24");
}

TEST_F(LevelFeedbackTest, EveryLaunchAndTheFirstDecisionAreHeard) {
  using Services::Audio::AudioSourceType;
  struct Case {
    const char* name;
    int bursts;
    AudioSourceType decision;
  };
  for (const Case& c : {Case{"won", 2, AudioSourceType::WinJingle}, Case{"lost", 0, AudioSourceType::LoseSting}}) {
    SCOPED_TRACE(c.name);
    LoadLevel(MakeLevel({2}));
    // Cleared after the load, so that sounds requested while loading are not counted.
    audioService->requested.clear();
    Bus().Fire(App::Level::PlayerBallStartMoveSignal{});
    Bus().Fire(App::Level::PlayerBallStartMoveSignal{});
    for (int i = 0; i < c.bursts; ++i) FireExplosion();
    Bus().Fire(App::Level::CameraOnFinishSignal{});
    engine->Advance(3.5);
    // A later bottom decides again, silently (the modal's star pops are not counted here).
    Bus().Fire(App::Level::BallOnBottomSignal{});
    engine->Advance(6.0);
    std::vector<AudioSourceType> heard;
    for (AudioSourceType type : audioService->requested) {
      // Filters by position in the enum, dropping sounds such as those of bursts. An enumerator
      // placed between Launch and LoseSting would be let through as well.
      if (type >= AudioSourceType::Launch && type <= AudioSourceType::LoseSting) heard.push_back(type);
    }
    EXPECT_EQ(heard, (std::vector<AudioSourceType>{AudioSourceType::Launch, AudioSourceType::Launch, c.decision}));
  }
}

TEST_F(LevelFeedbackTest, TheFirstLevelShowsADraggingHandUntilThePlayersFirstDrag) {
  // A lambda and not a stored pointer, because the second load brings its own hand.
  auto hand = [&] { return FindAll<App::Level::FirstTouchHand>().at(0); };
  // The level number counts from zero, so 1 is the second level, where no hand is expected.
  gameService->currentLevel = 1;
  LoadLevel(MakeLevel({2}));
  engine->RunFrame();
  EXPECT_FALSE(hand()->IsShowing());

  gameService->currentLevel = 0;
  LoadLevel(MakeLevel({2}));
  engine->RunFrame();
  ASSERT_TRUE(hand()->IsShowing());
  auto* rect = Kiln::GameObject::Find("Hand")->GetComponent<Kiln::RectTransform>();
  engine->Advance(0.4);
  // Sampled partway through the animation as the base for the movement check below.
  const Kiln::Vec2 pressed = rect->AnchoredPosition();
  engine->Advance(0.5);
  // It drags back, towards the ball above.
  EXPECT_GT(rect->AnchoredPosition().y, pressed.y + 100.0f);
  // A press on the interface is no drag; one on the game is.
  Kiln::Vec2 pauseButton = Kiln::GameObject::Find("PauseButton")->GetComponent<Kiln::RectTransform>()->ScreenRect().Center();
  engine->Input().InjectTouch(Kiln::TouchAction::Down, 0, pauseButton);
  engine->RunFrame();
  // Cancel ends the touch without a release on the button.
  engine->Input().InjectTouch(Kiln::TouchAction::Cancel, 0, pauseButton);
  engine->RunFrame();
  EXPECT_TRUE(hand()->IsShowing());
  // The press alone counts as the first drag; no movement has to follow.
  engine->Input().InjectTouch(Kiln::TouchAction::Down, 0, {360.0f, 900.0f});
  engine->RunFrame();
  EXPECT_FALSE(hand()->IsShowing());
}

}  // namespace
