#pragma once

#include "platform/scene/scene_manager.h"

namespace App {

// Registers the application's scenes under their names and build indices: "Bootstrap" (0), which
// holds AppEntryPointInstaller, "LevelGrid" (1) and "Level" (2). Each built scene logs
// "Scene loaded: " and its name.
void RegisterScenes(Kiln::SceneManager& scenes);

}  // namespace App
