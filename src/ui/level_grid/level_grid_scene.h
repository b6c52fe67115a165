#pragma once

#include <memory>

#include "platform/di/container.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace UI::LevelGrid {

// The level-button template: a rounded tile with the level's number, three stars below it and a
// lock badge in its corner, whose click is bound to LevelButton::OnButtonPressed.
std::unique_ptr<Kiln::GameObject> BuildLevelButtonTemplate();

// Builds the level-selection scene: camera, title, the holder of the level pages with its page
// dots, the locked-level hint, the "Play N" button, the settings widget, the modal navigator, the
// back key's handler, the interface's tap sound, the closing screen and the LevelGridManager that
// fills the holder. Expects GameConfig, the game, audio and settings services in the parent
// container.
void BuildLevelGridScene(Kiln::Scene& scene, Kiln::Container& container);

}  // namespace UI::LevelGrid
