#pragma once

#include "platform/di/container.h"
#include "platform/scene/scene.h"

namespace App::Level {

// Builds the level scene: camera, walls, floor, ball checker, water, player ball, the four
// templates, the interface (progress bar, labelled score, burst counter, settings, pause button,
// the first level's hand, modal navigator) and the level's container bindings. Expects the
// level's LevelConfig bound in `container` and the application services (game, audio, vibration,
// settings, and analytics when the level reports to it) in its parent.
void BuildLevelScene(Kiln::Scene& scene, Kiln::Container& container);

}  // namespace App::Level
