#pragma once

#include <filesystem>
#include <memory>

#include "app/configs/analytics_config.h"
#include "game/game_config.h"
#include "platform/di/container.h"

namespace App {

// Binds the configuration assets into the application container as ready-made instances, each
// under its own type, in this order: AdsConfig, AnalyticsConfig, RemoteConfigDefaults,
// AudioConfig, GameConfig.
class ConfigsInstaller {
 public:
  ConfigsInstaller(std::shared_ptr<Configs::AnalyticsConfig> analyticsConfig,
                   std::shared_ptr<Configs::GameConfig> gameConfig);

  // Reads the assets from `assetsDir` (configs/*.json, levels/*.json); throws
  // Configs::ConfigError naming the file and the member when one is malformed.
  static ConfigsInstaller Load(const std::filesystem::path& assetsDir);

  void Install(::Platform::Container& container) const;

 private:
  std::shared_ptr<Configs::AnalyticsConfig> _analyticsConfig;
  std::shared_ptr<Configs::GameConfig> _gameConfig;
};

}  // namespace App
