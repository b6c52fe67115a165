// Feeds arbitrary bytes to the level file reader. A file may be refused only with a
// Configs::ConfigError; a level it accepts keeps every value within the authored bounds. Every
// crash, hang or other escaping error is a finding.
#include <cmath>
#include <cstdlib>

#include "configs/config_error.h"
#include "configs/level/level_config.h"
#include "fuzz_support.h"

using Configs::Level::LevelConfig;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = FuzzSupport::WriteFile("level.json", FuzzSupport::Text(data, size));
  try {
    const auto level = LevelConfig::Load(file);
    if (level->platforms.empty() || level->platforms.size() > LevelConfig::kMaxPlatforms) std::abort();
    for (const auto& platform : level->platforms) {
      if (std::abs(platform.position.x) > LevelConfig::kMaxAbsX || platform.scale.x < LevelConfig::kMinScale) std::abort();
    }
  } catch (const Configs::ConfigError&) {
  }
  return 0;
}
