#pragma once

#include "platform/di/container.h"
#include "platform/scene/scene.h"

namespace App::Level {

// Builds the level scene: camera, walls, floor, ball checker, water, player ball, the four
// templates, the interface (progress bar, score, settings, modal navigator) and the level's
// container bindings. Expects the level's LevelConfig bound in `container` and the application
// services (game, audio, vibration, settings) in its parent.
void BuildLevelScene(Kiln::Scene& scene, Kiln::Container& container);

}  // namespace App::Level
