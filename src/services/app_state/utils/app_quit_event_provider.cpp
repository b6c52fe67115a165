/*
 * Hooks the engine's quit on Awake but reads the handler only at the quit, so it may be set after
 * the component is added.
 */
#include "services/app_state/utils/app_quit_event_provider.h"

#include "platform/engine/engine.h"

namespace Services::AppState::Utils {

void AppQuitEventProvider::Awake() {
  _quit = Kiln::Engine::Current().Application().OnQuit([this] {
    if (_appQuitHandler) _appQuitHandler();
  });
}

}  // namespace Services::AppState::Utils
