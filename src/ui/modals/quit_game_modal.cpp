/*
 * Hooks the quit button to close the modal first and then ask the engine to quit, and points that
 * button at the copy's own when the modal is cloned.
 */
#include "ui/modals/quit_game_modal.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace UI::Modals {

void QuitGameModal::Start() {
  DefaultModal::Start();
  _layout.quitButton->onClick.AddListener([this] {
    HandleCloseButtonClick();
    Kiln::Log::Info("Quitting from the level grid");
    Kiln::Engine::Current().Quit();
  });
}

void QuitGameModal::RemapReferences(const Kiln::CloneMap& map) {
  DefaultModal::RemapReferences(map);
  _layout.quitButton = map.Map(_layout.quitButton);
}

}  // namespace UI::Modals
