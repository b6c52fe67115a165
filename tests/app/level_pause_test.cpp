/*
 * Plays levels through the real scenes to check what a pause stops, what ends it and how the back
 * key behaves on each screen. A pause can come from the button, the back key, lost focus or the
 * background; it halts the level's clock and the physics and shows the pause modal, while the
 * frame and game time run on. Tests start a level, pause it, advance the engine and compare
 * positions and clocks. A level that has been decided must no longer pause.
 */
#include <SDL_keycode.h>

#include <memory>
#include <string>

#include "game/level/level.h"
#include "game/level_clock.h"
#include "game/player/level_signals.h"
#include "game_flow_fixture.h"
#include "platform/async/awaitables.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/canvas_group.h"
#include "ui/modals/pause_modal.h"
#include "ui/modals/quit_game_modal.h"
#include "ui/modals/restart_level_modal.h"
#include "ui/modals/settings_modal.h"

namespace {

using Corvel::Navigation::Queue::QueueNavigator;

// The pause of a level and the back key, played through the real scenes and services.
class LevelPauseTest : public GameFlow::GameFlowTest {
 protected:
  // The index counts from 0. A failed ASSERT leaves only this helper and not the calling test, and
  // it compiles only in a function that returns void.
  void StartLevel(int32_t index) {
    game->TryStartLevel(index);
    engine->RunFrame();
    ASSERT_EQ(ActiveScene(), "Level");
  }
  Kiln::Container& SceneContainer() { return *engine->Scenes().ActiveScene()->GetContainer(); }
  // Resolved on each call because every scene has its own container; a navigator kept from before
  // a scene change would belong to the scene that was left.
  std::shared_ptr<QueueNavigator> Navigator() {
    return SceneContainer().Resolve<QueueNavigator>(UI::NavigatorsId::Modals);
  }
  // Null when nothing is shown or when the current modal is of another type, so it also answers
  // which modal is up.
  template <class Modal>
  Modal* Shown() {
    return dynamic_cast<Modal*>(Navigator()->Current());
  }
  Game::LevelClock& Clock() { return *SceneContainer().Resolve<Game::LevelClock>(); }
  App::Level::Level& Referee() { return *SceneContainer().Resolve<App::Level::Level>(); }
  void ClickPause() { Click(*Kiln::GameObject::Find("PauseButton")); }
  // The time after the key lets a modal finish opening or closing, so that the next check or key
  // press meets a settled screen.
  void PressBack(int key = SDLK_ESCAPE) {
    engine->Input().InjectKeyPress(key);
    engine->Advance(0.6);
  }
  // A tap on the sky launches the waiting ball with no force: it falls, and the camera follows.
  void DropBall() {
    const Kiln::Vec2 sky{600.0f, 1000.0f};
    engine->Input().InjectTouch(Kiln::TouchAction::Down, 0, sky);
    engine->RunFrame();
    engine->Input().InjectTouch(Kiln::TouchAction::Up, 0, sky);
    engine->RunFrame();
  }
  // Lost: the camera reached the bottom with nothing burst, and the countdown ran out.
  void LoseByCamera() {
    // Sends the camera's signal directly instead of waiting for the camera to travel. The 3.5
    // seconds outlast the countdown, which is still running after about 2.5 in the countdown test
    // below.
    SceneContainer().Resolve<Kiln::SignalBus>()->Fire(App::Level::CameraOnFinishSignal{});
    engine->Advance(3.5);
    ASSERT_TRUE(Referee().IsDecided());
  }
  float Y(const char* name) { return Kiln::GameObject::Find(name)->GetTransform().Position().y; }
};

TEST_F(LevelPauseTest, ThePauseStopsTheLevelsClocksAndPhysicsWhileTheInterfaceAndGameTimeGoOn) {
  StartLevel(0);
  DropBall();
  engine->Advance(0.5);
  ClickPause();
  ASSERT_NE(Shown<UI::Modals::PauseModal>(), nullptr);
  ASSERT_TRUE(Clock().IsPaused());
  // Taken once the pause is in force and compared for exact equality later, since even a single
  // step of movement would be a failure.
  const float ballY = Y("PlayerBall");
  const float cameraY = Y("Main Camera");
  const double physicsTime = Kiln::PhysicsSystem::Current().Time();
  const double played = Clock().Seconds();
  bool delayDone = false;
  // The lambda is a temporary that is gone after this statement while its coroutine is still
  // waiting. That is why the flag is a parameter, which the coroutine keeps, and not a capture,
  // which would dangle. The task is held in waiting for the rest of the test.
  auto waiting = [](bool& done) -> Kiln::Task<void> {
    co_await Kiln::Delay(1.0);
    done = true;
  }(delayDone);

  engine->Advance(3.0);
  EXPECT_EQ(Y("PlayerBall"), ballY);
  EXPECT_EQ(Y("Main Camera"), cameraY);
  EXPECT_EQ(Kiln::PhysicsSystem::Current().Time(), physicsTime);
  EXPECT_EQ(Clock().Seconds(), played);
  // The modal's entrance, game-time waits (the advertising's retries) and the frame go on.
  EXPECT_EQ(Shown<UI::Modals::PauseModal>()->GetFrame().wrapper->alpha, 1.0f);
  EXPECT_TRUE(delayDone);

  Click(Shown<UI::Modals::PauseModal>()->GetLayout().resumeButton->Owner());
  EXPECT_FALSE(Clock().IsPaused());
  engine->Advance(0.5);
  // The ball falls and the camera follows it down, so lower y values show that both move again.
  EXPECT_LT(Y("PlayerBall"), ballY);
  EXPECT_LT(Y("Main Camera"), cameraY);
  EXPECT_GT(Kiln::PhysicsSystem::Current().Time(), physicsTime);
}

TEST_F(LevelPauseTest, TheCountdownWaitsWhileTheLevelIsPaused) {
  StartLevel(0);
  SceneContainer().Resolve<Kiln::SignalBus>()->Fire(App::Level::CameraOnFinishSignal{});
  engine->Advance(1.0);
  ClickPause();
  // These 5 seconds must count for nothing. About 1 second ran before the pause; 1.5 more after it
  // make 2.5 and the level is still open, and the last second makes 3.5 and decides it. If the
  // pause counted, the level would be decided here.
  engine->Advance(5.0);
  EXPECT_FALSE(Referee().IsDecided());
  Click(Shown<UI::Modals::PauseModal>()->GetFrame().closeButton->Owner());
  engine->Advance(1.5);
  EXPECT_FALSE(Referee().IsDecided());
  engine->Advance(1.0);
  EXPECT_TRUE(Referee().IsDecided());
  EXPECT_NE(Shown<UI::Modals::RestartLevelModal>(), nullptr);
}

TEST_F(LevelPauseTest, RestartAndLevelsLeaveThePausedLevelWithPhysicsRunningAgain) {
  struct Case {
    const char* button;
    const char* scene;
  };
  for (const Case& c : {Case{"RestartButton", "Level"}, Case{"LevelsButton", "LevelGrid"}}) {
    SCOPED_TRACE(c.button);
    StartLevel(1);
    ClickPause();
    ASSERT_TRUE(Kiln::PhysicsSystem::Current().IsPaused());
    Kiln::GameObject* button = nullptr;
    for (Kiln::Button* b : {Shown<UI::Modals::PauseModal>()->GetLayout().restartButton,
                            Shown<UI::Modals::PauseModal>()->GetLayout().levelsButton}) {
      // Picked by object name because the buttons exist only while the modal is shown and so
      // cannot be put in the case table.
      if (b->Owner().Name() == c.button) button = &b->Owner();
    }
    ASSERT_NE(button, nullptr);
    Click(*button);
    EXPECT_EQ(ActiveScene(), c.scene);
    // Index 1 and not 0, so a restart that fell back to the first level would be noticed.
    EXPECT_EQ(game->CurrentLevel(), 1);
    // Read after the scene has changed: the pause must end with the level that set it, or the next
    // one would start with its physics stopped.
    EXPECT_FALSE(Kiln::PhysicsSystem::Current().IsPaused());
  }
}

TEST_F(LevelPauseTest, TheBackKeyPausesAndThenDoesWhatTheShownModalsCloseButtonDoes) {
  StartLevel(0);
  PressBack();
  ASSERT_NE(Shown<UI::Modals::PauseModal>(), nullptr);
  EXPECT_TRUE(Clock().IsPaused());
  // On the pause modal it is the cross: the level goes on.
  PressBack(SDLK_AC_BACK);
  EXPECT_EQ(Navigator()->Current(), nullptr);
  EXPECT_FALSE(Clock().IsPaused());

  // On the settings modal it closes the settings, and does not pause.
  Click(*Kiln::GameObject::Find("SettingsButton"));
  engine->Advance(0.6);
  ASSERT_NE(Shown<UI::Modals::SettingsModal>(), nullptr);
  // One press must do one thing. If it closed the settings and also paused, a pause modal would be
  // current on the next line.
  PressBack();
  EXPECT_EQ(Navigator()->Current(), nullptr);
  EXPECT_FALSE(Clock().IsPaused());

  // On the restart modal it is its cross: back to the level grid.
  LoseByCamera();
  engine->Advance(0.6);
  ASSERT_NE(Shown<UI::Modals::RestartLevelModal>(), nullptr);
  PressBack();
  EXPECT_EQ(ActiveScene(), "LevelGrid");
}

TEST_F(LevelPauseTest, ADragUnderWayWhenTheLevelPausesEndsWithoutALaunch) {
  StartLevel(0);
  TestSupport::LogCapture log;
  engine->Input().InjectTouch(Kiln::TouchAction::Down, 0, {360.0f, 900.0f});
  engine->RunFrame();
  engine->Input().InjectTouch(Kiln::TouchAction::Move, 0, {360.0f, 700.0f});
  engine->RunFrame();
  // Proves that aiming is under way. Without it the test could pass simply because the drag had
  // never begun.
  ASSERT_TRUE(Kiln::GameObject::Find("TrajectoryDots")->ActiveSelf());
  PressBack();
  // The finger lifts during the pause. The release must not launch the ball now, nor be kept and
  // acted on after resuming, which the last check covers.
  engine->Input().InjectTouch(Kiln::TouchAction::Up, 0, {360.0f, 700.0f});
  engine->Advance(0.5);
  EXPECT_FALSE(log.Contains("[info] Player ball launched"));
  EXPECT_EQ(Kiln::GameObject::Find("TrajectoryDots"), nullptr);  // the preview is hidden
  Click(Shown<UI::Modals::PauseModal>()->GetLayout().resumeButton->Owner());
  engine->Advance(1.0);
  EXPECT_FALSE(log.Contains("[info] Player ball launched"));
}

TEST_F(LevelPauseTest, ADecidedLevelIsPausedByNothing) {
  StartLevel(0);
  LoseByCamera();
  TestSupport::LogCapture log;
  // The button, lost focus and the background are tried one after another with no resume between
  // them, and none may replace the restart modal or stop the clock.
  ClickPause();
  engine->Application().SetFocused(false);
  engine->Application().SetPaused(true);
  EXPECT_FALSE(Clock().IsPaused());
  EXPECT_NE(Shown<UI::Modals::RestartLevelModal>(), nullptr);
  EXPECT_FALSE(log.Contains("[info] Level paused"));
  EXPECT_FALSE(Kiln::GameObject::Find("PauseButton")->GetComponent<Kiln::Button>()->interactable);
}

TEST_F(LevelPauseTest, LosingTheFocusOrGoingToTheBackgroundPausesTheLevelUntilThePlayerResumes) {
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "background" : "focus");
    StartLevel(0);
    if (background) {
      engine->Application().SetPaused(true);
    } else {
      engine->Application().SetFocused(false);
    }
    engine->Advance(0.6);
    EXPECT_TRUE(Clock().IsPaused());
    ASSERT_NE(Shown<UI::Modals::PauseModal>(), nullptr);
    // Both states are restored in both rounds, though only one of them was changed. Coming back
    // must not resume the level by itself; the clock stays paused until the resume button is
    // clicked.
    engine->Application().SetPaused(false);
    engine->Application().SetFocused(true);
    engine->Advance(0.6);
    EXPECT_TRUE(Clock().IsPaused());
    Click(Shown<UI::Modals::PauseModal>()->GetLayout().resumeButton->Owner());
    EXPECT_FALSE(Clock().IsPaused());
  }
}

TEST_F(LevelPauseTest, TheBackKeyOnTheGridAsksBeforeQuitting) {
  OpenGrid();
  PressBack();
  ASSERT_NE(Shown<UI::Modals::QuitGameModal>(), nullptr);
  EXPECT_FALSE(engine->QuitRequested());
  // The second press acts as the modal's close button: the question goes away and the game keeps
  // running.
  PressBack();
  EXPECT_EQ(Navigator()->Current(), nullptr);
  EXPECT_FALSE(engine->QuitRequested());

  // Asks again with the other back key and confirms this time, so the quit request comes from the
  // quit button and not from the key.
  PressBack(SDLK_AC_BACK);
  Click(Shown<UI::Modals::QuitGameModal>()->GetLayout().quitButton->Owner());
  EXPECT_TRUE(engine->QuitRequested());
}

}  // namespace
