#pragma once

#include <functional>

#include "platform/core/notifier.h"
#include "platform/core/subscription.h"

union SDL_Event;

namespace Kiln {

// What the platform reports about the application as a whole: whether its window has the input
// focus, whether it is paused (its window minimised, or sent to the background on a phone), and
// that it is to quit. Listeners run synchronously on the main thread, on changes only; an error
// a listener throws is logged as unhandled and the other listeners still hear of the change.
class Application {
 public:
  bool IsFocused() const { return _focused; }
  bool IsPaused() const { return _paused; }
  bool IsQuitting() const { return _quitting; }

  Subscription OnFocusChanged(std::function<void(bool focused)> listener);
  Subscription OnPauseChanged(std::function<void(bool paused)> listener);
  // Heard once, when the application begins to quit, before any container is disposed.
  Subscription OnQuit(std::function<void()> listener);

  // Reports of the platform (the input pump) or of a test.
  void SetFocused(bool focused);
  void SetPaused(bool paused);
  // Sends the quit notification; later calls do nothing. Engine::Quit is the way to quit a
  // running engine: it also runs the drain.
  void Quit();

  // Turns the platform's window and application events (focus, minimise and restore, background
  // and foreground, quit) into the reports above; false for any other event.
  bool HandleEvent(const SDL_Event& event);

 private:
  bool _focused = true;
  bool _paused = false;
  bool _quitting = false;
  Notifier<bool> _focusListeners;
  Notifier<bool> _pauseListeners;
  Notifier<> _quitListeners;
};

}  // namespace Kiln
