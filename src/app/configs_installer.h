#pragma once

#include <filesystem>
#include <memory>

#include "configs/ads_config.h"
#include "configs/analytics_config.h"
#include "configs/game_config.h"
#include "configs/remote_config_defaults.h"
#include "platform/audio/audio_system.h"
#include "platform/di/container.h"
#include "configs/audio_config.h"

namespace App {

// Binds the configuration assets into the application container as ready-made instances, each
// under its own type, in this order: AdsConfig, AnalyticsConfig, RemoteConfigDefaults,
// AudioConfig, GameConfig.
class ConfigsInstaller {
 public:
  ConfigsInstaller(std::shared_ptr<Configs::AnalyticsConfig> analyticsConfig,
                   std::shared_ptr<Configs::GameConfig> gameConfig,
                   std::shared_ptr<Configs::AudioConfig> audioConfig = nullptr,
                   std::shared_ptr<Configs::AdsConfig> adsConfig = nullptr,
                   std::shared_ptr<Configs::RemoteConfig::RemoteConfigDefaults> remoteConfigDefaults = nullptr);

  // Reads the assets from `assetsDir` (configs/*.json, levels/*.json, the clips the audio
  // configuration names, played through `audio`); throws Configs::ConfigError naming the file
  // and the member when one is malformed. `gameConfig`, when given, is the one LoadGameConfig
  // has already read.
  static ConfigsInstaller Load(const std::filesystem::path& assetsDir, std::shared_ptr<Kiln::AudioSystem> audio,
                               std::shared_ptr<Configs::GameConfig> gameConfig = nullptr);
  // The levels alone, which need no audio: read before the engine to check the flags against them.
  static std::shared_ptr<Configs::GameConfig> LoadGameConfig(const std::filesystem::path& assetsDir);

  void Install(Kiln::Container& container) const;

 private:
  std::shared_ptr<Configs::AdsConfig> _adsConfig;
  std::shared_ptr<Configs::AnalyticsConfig> _analyticsConfig;
  std::shared_ptr<Configs::RemoteConfig::RemoteConfigDefaults> _remoteConfigDefaults;
  std::shared_ptr<Configs::GameConfig> _gameConfig;
  std::shared_ptr<Configs::AudioConfig> _audioConfig;
};

}  // namespace App
