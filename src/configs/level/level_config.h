#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "configs/level/platform.h"
#include "platform/core/vector_math.h"

namespace Configs::Level {

// One authored level.
struct LevelConfig {
  Kiln::Vec3 playerBallPosition;
  std::vector<Platform> platforms;

  // Reads a level file; a file that is not JSON, lacks a member or has a value of the wrong kind
  // throws Configs::ConfigError naming the file, the member and what was expected.
  static std::shared_ptr<LevelConfig> Load(const std::filesystem::path& file);
};

}  // namespace Configs::Level
