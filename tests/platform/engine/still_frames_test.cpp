// A still screen costs nothing: a frame that would look like the one on screen is neither drawn
// nor presented, the engine says when nothing will change by itself, and the scheduler says how
// long an idle loop may sleep before a delay is due.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/async/awaitables.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

using namespace Kiln;

namespace {

// An engine drawing into a window (on the offscreen video driver, with SDL's software renderer,
// as the game under Xvfb), with a camera and one square.
class WindowEngine {
 public:
  WindowEngine() {
    // SDL reads this hint when a renderer is created, so it has to be set before the Engine is
    // built.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Nor a GL surface behind the window (the device resets the hint, so the environment says it).
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    EngineOptions options;
    options.dataDir = _dir.Path();
    options.renderer = true;
    options.render.windowWidth = 180;
    options.render.windowHeight = 320;
    _engine = std::make_unique<Engine>(options);
    GameObject& camera = GameObject::Create("Main Camera", _engine->Scenes().PersistentScene());
    // Ten units back along z, so that the square, left at its default position, lies in front of
    // the camera.
    camera.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    camera.AddComponent<Camera>().orthographicSize = 5.0f;
    GameObject& square = GameObject::Create("square", _engine->Scenes().PersistentScene());
    sprite = &square.AddComponent<SpriteRenderer>();
    sprite->size = {1.0f, 1.0f};
    // Draws the first picture, so that tests start with one drawn frame to compare later ones
    // with.
    _engine->RunFrame();
  }
  Engine* operator->() { return _engine.get(); }
  SpriteRenderer* sprite = nullptr;

 private:
  // Members are destroyed in reverse order, so the folder object, declared first, outlives the
  // engine that uses it.
  TestSupport::TempDir _dir;
  std::unique_ptr<Engine> _engine;
};

}  // namespace

TEST(StillFramesTest, AFrameIsDrawnOnlyWhenItLooksDifferentOrTheWindowAsksForIt) {
  WindowEngine engine;
  ASSERT_FALSE(engine->Render().Headless());
  const uint64_t first = engine->Render().FramesDrawn();
  ASSERT_EQ(first, 1u);

  // About 30 frames run here, and the count of drawn frames must not move because nothing changes.
  engine->Advance(0.5);
  EXPECT_EQ(engine->Render().FramesDrawn(), first) << "unchanged frames are drawn";
  EXPECT_TRUE(engine->IsStill());

  struct Change {
    const char* name;
    std::function<void(WindowEngine&)> make;
  };
  // The changes are applied in order to the same sprite, and each must differ from the picture
  // before it; showing the sprite again only works because the previous case hid it.
  const Change changes[] = {
      {"moved", [](WindowEngine& e) { e.sprite->GetTransform().SetPosition({0.5f, 0.0f, 0.0f}); }},
      {"recoloured", [](WindowEngine& e) { e.sprite->color = Color::FromHex(0x336699); }},
      {"hidden", [](WindowEngine& e) { e.sprite->SetEnabled(false); }},
      {"shown again", [](WindowEngine& e) { e.sprite->SetEnabled(true); }},
      {"window exposed", [](WindowEngine& e) {
         // Nothing in the scene changes in this case. The window's content may have been lost, so
         // the same picture has to be drawn once more.
         SDL_Event event{};
         event.type = SDL_WINDOWEVENT;
         event.window.event = SDL_WINDOWEVENT_EXPOSED;
         event.window.windowID = SDL_GetWindowID(e->Render().Device().Window());
         SDL_PushEvent(&event);
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const uint64_t before = engine->Render().FramesDrawn();
    change.make(engine);
    // The frame that draws does not count as still. Only the unchanged frames after it make
    // IsStill true, without raising the count of drawn frames.
    engine->RunFrame();
    EXPECT_EQ(engine->Render().FramesDrawn(), before + 1);
    EXPECT_FALSE(engine->IsStill());
    engine->RunFrame();
    engine->RunFrame();
    EXPECT_EQ(engine->Render().FramesDrawn(), before + 1) << "drawn again though unchanged";
    EXPECT_TRUE(engine->IsStill());
  }
}

TEST(StillFramesTest, WhatChangesTheScreenByItselfKeepsTheEngineBusy) {
  struct Case {
    const char* name;
    // Starts the activity and returns what ends it (or nothing: it ends by itself).
    std::function<std::function<void()>(Engine&)> start;
  };
  const Case cases[] = {
      {"a running tween",
       [](Engine&) {
         // Both lambdas share ownership of the value, so it stays valid for the tween after this
         // function has returned.
         auto value = std::make_shared<float>(0.0f);
         Tween::Float([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 0.5f);
         return std::function<void()>{};
       }},
      {"an awake body",
       [](Engine& e) {
         // The body has nothing beneath it to come to rest on, so it is destroyed to end the
         // activity.
         PhysicsBody& body = e.Physics().World().CreateBody({.position = {0.0f, 10.0f}});
         return std::function<void()>([&e, &body] { e.Physics().World().DestroyBody(body); });
       }},
      {"a scene load waiting for the next frame",
       [](Engine& e) {
         e.Scenes().RegisterScene("Empty", 5, [](Scene&, Container&) {});
         // This only requests the load. It stays pending until a frame runs, and the frames
         // advanced below complete it.
         e.Scenes().LoadSceneAsync("Empty", LoadSceneMode::Additive);
         return std::function<void()>{};
       }},
      {"a finger on the screen",
       [](Engine& e) {
         e.Input().InjectTouch(TouchAction::Down, 0, {10.0f, 10.0f});
         return std::function<void()>([&e] { e.Input().InjectTouch(TouchAction::Up, 0, {10.0f, 10.0f}); });
       }},
      {"work holding the loop awake",
       [](Engine& e) {
         // std::function needs a copyable callable, so the lock is held through a shared pointer.
         // The lambda is mutable because it resets its own copy, the last one left once this
         // function has returned.
         auto lock = std::make_shared<FrameLoop::WakeLock>(e.Loop());
         return std::function<void()>([lock]() mutable { lock.reset(); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSupport::TestEngine engine;
    // Lets the work of the first frame pass, so that the busy state seen later comes from the case
    // alone.
    engine->RunFrame();
    ASSERT_FALSE(engine->IsBusy());
    std::function<void()> end = c.start(*engine);
    EXPECT_TRUE(engine->IsBusy());
    // An empty function means that the activity finishes by itself, within the second advanced
    // next.
    if (end) end();
    engine->Advance(1.0);
    EXPECT_FALSE(engine->IsBusy());
  }
}

TEST(StillFramesTest, AnIdleLoopSleepsNoLongerThanTheNextDelayAndItsLongestWait) {
  struct Case {
    const char* name;
    std::function<Task<void>()> wait;
    float timeScale;
    double expected;  // after 0.1 s of frames, with a longest wait of 1 s
  };
  // The expected value is the real time left until the delay is due, capped at 1 s. After 0.1 s a
  // 0.3 s delay has 0.2 s left. At half speed only 0.05 s of game time has passed, and the
  // remaining 0.25 s takes 0.5 s of real time. At scale 0 the delay never comes due, so the cap
  // applies. The wait for the next frame is already over after that frame, which leaves the cap as
  // well.
  const Case cases[] = {
      {"nothing waits", nullptr, 1.0f, 1.0},
      {"a real-time delay", []() -> Task<void> { co_await DelayMs(300); }, 1.0f, 0.2},
      {"a game-time delay", []() -> Task<void> { co_await Delay(0.3); }, 1.0f, 0.2},
      {"a game-time delay in slow motion", []() -> Task<void> { co_await Delay(0.3); }, 0.5f, 0.5},
      {"a game-time delay while time stands still", []() -> Task<void> { co_await Delay(0.3); }, 0.0f, 1.0},
      {"a wait for the next frame", []() -> Task<void> { co_await NextFrame(); }, 1.0f, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSupport::TestEngine engine;
    // Set before the task starts, so that the delay runs at this scale from its beginning.
    engine->Loop().SetTimeScale(c.timeScale);
    // The task is kept in a local so that its wait is still pending when the scheduler is asked;
    // the first case has no function to call and uses an empty task.
    Task<void> task = c.wait ? c.wait() : Task<void>();
    engine->RunFrame(0.1);
    EXPECT_NEAR(engine->Scheduler().SecondsUntilDue(1.0), c.expected, 1e-6);
  }
}
