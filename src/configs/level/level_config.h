#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "configs/level/platform.h"
#include "platform/core/vector_math.h"

namespace Configs::Level {

// One authored level.
struct LevelConfig {
  // Bounds of the authored values. They keep a level playable and its cost bounded (every burst
  // throws out a shower, so the explosive balls bound the balls in flight); whether a level fits
  // the view is the level tool's check.
  static constexpr float kMaxAbsX = 20.0f;
  static constexpr float kMinY = -200.0f;
  static constexpr float kMaxY = 50.0f;
  static constexpr float kMaxAbsDepth = 10.0f;
  static constexpr float kMaxAbsRotation = 360.0f;
  static constexpr float kMinScale = 0.05f;
  static constexpr float kMaxScale = 10.0f;
  static constexpr float kMaxAbsBallOffset = 20.0f;
  static constexpr size_t kMaxPlatforms = 64;
  static constexpr size_t kMaxExplosiveBalls = 100;

  Kiln::Vec3 playerBallPosition;
  std::vector<Platform> platforms;

  // Reads a level file; a file that is not JSON, lacks a member, has a value of the wrong kind or
  // out of its bounds throws Configs::ConfigError naming the file, the member and what was
  // expected.
  static std::shared_ptr<LevelConfig> Load(const std::filesystem::path& file);
};

}  // namespace Configs::Level
