/*
 * Checks how one frame turns events from SDL's queue into focus, pause and key notifications, and
 * how those notifications stop. Each test subscribes a callback that records what it hears, feeds
 * the engine either through SDL_PushEvent followed by RunFrame or through a direct setter or
 * injection, and then compares the record. The SDL events are built zeroed, so just the fields a
 * test sets carry meaning.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "support/test_engine.h"

using namespace Kiln;

namespace {

SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = id;
  return event;
}

SDL_Event AppEvent(SDL_EventType type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

}  // namespace

TEST(ApplicationTest, WindowAndBackgroundEventsBecomeFocusAndPauseNotifications) {
  struct Case {
    std::string event;
    SDL_Event sdl;
    std::vector<std::string> heard;
  };
  // The cases share one engine and run in order, so each starts from the state the previous one
  // left. The second focus loss expects silence because the focus is already false.
  std::vector<Case> cases = {
      {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), {"focus false"}},
      {"focus lost again", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), {}},
      {"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), {"focus true"}},
      {"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), {"paused true"}},
      {"restored", WindowEvent(SDL_WINDOWEVENT_RESTORED), {"paused false"}},
      {"restored again", WindowEvent(SDL_WINDOWEVENT_RESTORED), {}},
      {"into the background", AppEvent(SDL_APP_WILLENTERBACKGROUND), {"paused true"}},
      {"back to the foreground", AppEvent(SDL_APP_DIDENTERFOREGROUND), {"paused false"}},
  };
  TestSupport::TestEngine engine;
  Application& application = engine->Application();
  EXPECT_TRUE(application.IsFocused());
  EXPECT_FALSE(application.IsPaused());
  std::vector<std::string> heard;
  Subscription focus =
      application.OnFocusChanged([&](bool focused) { heard.push_back(std::string("focus ") + (focused ? "true" : "false")); });
  Subscription pause =
      application.OnPauseChanged([&](bool paused) { heard.push_back(std::string("paused ") + (paused ? "true" : "false")); });
  for (Case& c : cases) {
    heard.clear();
    // SDL_PushEvent returns 0 when an event filter drops the event and a negative value on
    // failure, so only 1 means it was queued.
    ASSERT_EQ(SDL_PushEvent(&c.sdl), 1) << SDL_GetError();
    engine->RunFrame();
    EXPECT_EQ(heard, c.heard) << c.event;
  }
  EXPECT_TRUE(application.IsFocused());
  EXPECT_FALSE(application.IsPaused());
  EXPECT_FALSE(engine->QuitRequested());

  // Injected reports reach the listeners the same way; a removed listener hears nothing.
  heard.clear();
  application.SetFocused(false);
  // The second Reset checks that ending a subscription twice does no harm. The focus then changes
  // with nobody listening, so the pause is the next entry.
  focus.Reset();
  focus.Reset();
  application.SetFocused(true);
  application.SetPaused(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"focus false", "paused true"}));
}

TEST(ApplicationTest, KeyPressesReachTheirListenersOnceEach) {
  TestSupport::TestEngine engine;
  std::vector<int> pressed;
  Subscription keys = engine->Input().OnKeyPressed([&](int key) { pressed.push_back(key); });
  SDL_Event press{};
  press.type = SDL_KEYDOWN;
  press.key.keysym.sym = SDLK_F1;
  SDL_Event held = press;
  held.key.repeat = 1;  // a held key repeats: no new press
  // Both key-down events are queued before the single frame, yet F1 is expected once because the
  // second is marked as a repeat.
  ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
  ASSERT_EQ(SDL_PushEvent(&held), 1) << SDL_GetError();
  engine->RunFrame();
  // Injected keys need no frame: F2 is heard before the Reset, and F3 comes after it.
  engine->Input().InjectKeyPress(SDLK_F2);
  keys.Reset();
  engine->Input().InjectKeyPress(SDLK_F3);
  EXPECT_EQ(pressed, (std::vector<int>{SDLK_F1, SDLK_F2}));
}

TEST(ApplicationTest, AListenerMayOutliveTheEngine) {
  // Declared outside the block so that the engine is destroyed first and Reset then runs on a
  // handle whose engine is gone.
  Subscription focus;
  {
    TestSupport::TestEngine engine;
    focus = engine->Application().OnFocusChanged([](bool) {});
  }
  focus.Reset();
}
