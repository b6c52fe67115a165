#include "configs/game_config.h"

#include "configs/config_error.h"
#include "configs/json_asset.h"
#include "platform/core/log.h"

namespace Configs {

std::shared_ptr<GameConfig> GameConfig::Load(const std::filesystem::path& file, const std::filesystem::path& levelsDir) {
  JsonAsset asset = JsonAsset::Load(file);
  JsonValue root = asset.Root();
  root.ExpectOnlyMembers({"spawnBallsCount", "levels"});
  auto config = std::make_shared<GameConfig>();
  JsonValue spawnBallsCount = root.Member("spawnBallsCount");
  config->spawnBallsCount = spawnBallsCount.Int();
  if (config->spawnBallsCount < 0 || config->spawnBallsCount > kMaxSpawnBallsCount) {
    spawnBallsCount.Fail("expected a count from 0 to " + std::to_string(kMaxSpawnBallsCount) + ", found " +
                         std::to_string(config->spawnBallsCount));
  }
  for (const JsonValue& entry : root.Member("levels").Array()) {
    // Level files live in the levels folder; a name that climbs out of it is an authoring error.
    const std::filesystem::path name = entry.PathInside(levelsDir);
    config->levelFiles.push_back(levelsDir / name);
    // A broken level file costs that level only: its slot stays (indices name stored progress)
    // and holds no configuration, so the level cannot be started.
    try {
      config->levels.push_back(Level::LevelConfig::Load(levelsDir / name));
    } catch (const ConfigError& error) {
      Kiln::Log::Error(std::string(error.what()) + "; level " + std::to_string(config->levels.size() + 1) +
                             " cannot be played");
      config->levels.push_back(nullptr);
    }
  }
  return config;
}

}  // namespace Configs
