#pragma once

#include <filesystem>

#include "platform/engine/engine.h"

namespace App {

// Composes on the engine's project container what a level needs when it is played on its own,
// without the bootstrap: the configuration assets of `assets`, the signal bus, vibration, audio,
// settings, the game and scenes services (eager ones made), and registers the scenes. Tests,
// benchmarks and tools start a level on it through the game service.
void ComposeForLevels(Kiln::Engine& engine, const std::filesystem::path& assets);

}  // namespace App
