#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "configs/level/level_config.h"

namespace Configs {

// The game's configuration asset: the levels in play order; a level's index in `levels` is its
// identity everywhere.
struct GameConfig {
  // Every burst creates this many bodies at once, and a level bursts up to
  // LevelConfig::kMaxExplosiveBalls balls: the bound keeps a level's balls in the thousands.
  static constexpr int32_t kMaxSpawnBallsCount = 50;

  // Small balls thrown out by each explosive ball when it bursts.
  int32_t spawnBallsCount = 0;
  std::vector<std::shared_ptr<Level::LevelConfig>> levels;
  // The file each level was read from, in the same order.
  std::vector<std::filesystem::path> levelFiles;

  // Reads the configuration file, whose "levels" member lists level file names under
  // `levelsDir`, and every level file it names. A malformed configuration file throws
  // ConfigError (a `spawnBallsCount` out of 0 to kMaxSpawnBallsCount among them); a level file that cannot be read is logged and leaves its slot empty.
  static std::shared_ptr<GameConfig> Load(const std::filesystem::path& file, const std::filesystem::path& levelsDir);
};

}  // namespace Configs
