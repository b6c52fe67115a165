#pragma once

#include "platform/scene/scene_manager.h"

namespace App {

// Registers the application's scenes under their names and build indices: "Bootstrap" (0), which
// holds AppEntryPointInstaller, "LevelGrid" (1) and "Level" (2).
void RegisterScenes(Kiln::SceneManager& scenes);

}  // namespace App
