#pragma once

#include <memory>

#include "platform/scene/game_object.h"

// The authored look of the game's modals: each builder makes a template (an object outside any
// scene) whose root carries the modal component, to be listed in the modal navigator's screen
// templates. Every template is poolable: a closed modal is kept for the next request of its type.
//
// Shape of each template: the root covers the navigator root; under it the wrapper (the alpha group
// of the whole modal, with the dimmed full-screen background) holds the popup panel (rounded, with
// its own alpha group), which holds the close button and the modal's content.
namespace UI::Modals {

std::unique_ptr<Kiln::GameObject> BuildNextLevelModalTemplate();
std::unique_ptr<Kiln::GameObject> BuildRestartLevelModalTemplate();
std::unique_ptr<Kiln::GameObject> BuildSettingsModalTemplate();
// Shown in the level scene only: the pause modal needs the level's clock.
std::unique_ptr<Kiln::GameObject> BuildPauseModalTemplate();
// Shown on the level grid: the question before quitting, and the closing screen.
std::unique_ptr<Kiln::GameObject> BuildQuitGameModalTemplate();
std::unique_ptr<Kiln::GameObject> BuildGameCompleteModalTemplate();

}  // namespace UI::Modals
