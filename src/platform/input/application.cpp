/*
 * Keeps the focus, pause and quit flags and tells listeners when one changes. SDL events enter
 * through HandleEvent, which maps them to SetFocused, SetPaused or Quit; these can also be called
 * directly. Each of the three checks its flag first, so a repeated report notifies nobody.
 */
#include "platform/input/application.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace Kiln {
namespace {

// Wraps the listener in Log::Guard before the notifier gets it, so the setters below can call
// Notify without handling listener errors.
template <class... Args>
Subscription SubscribeGuarded(Notifier<Args...>& notifier, std::function<void(Args...)> listener) {
  return notifier.Subscribe([listener = std::move(listener)](Args... args) { Log::Guard([&] { listener(args...); }); });
}

}  // namespace

Subscription Application::OnFocusChanged(std::function<void(bool focused)> listener) {
  return SubscribeGuarded(_focusListeners, std::move(listener));
}

Subscription Application::OnPauseChanged(std::function<void(bool paused)> listener) {
  return SubscribeGuarded(_pauseListeners, std::move(listener));
}

Subscription Application::OnQuit(std::function<void()> listener) {
  return SubscribeGuarded(_quitListeners, std::move(listener));
}

void Application::SetFocused(bool focused) {
  if (_focused == focused) return;
  // Stored before notifying: a listener that asks IsFocused gets the new value, and a nested call
  // with that value returns at once.
  _focused = focused;
  _focusListeners.Notify(focused);
}

void Application::SetPaused(bool paused) {
  if (_paused == paused) return;
  _paused = paused;
  _pauseListeners.Notify(paused);
}

void Application::Quit() {
  if (_quitting) return;
  _quitting = true;
  _quitListeners.Notify();
}

// True means the event was recognised, even when it changed nothing: a second minimise in a row
// still returns true.
bool Application::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      Quit();
      return true;
    case SDL_APP_WILLENTERBACKGROUND:
      SetPaused(true);
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false);
      return true;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocused(true); return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetFocused(false); return true;
        case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); return true;
        case SDL_WINDOWEVENT_RESTORED: SetPaused(false); return true;
        default: return false;
      }
    default:
      return false;
  }
}

}  // namespace Kiln
