#include "app/configs_installer.h"

namespace App {

ConfigsInstaller::ConfigsInstaller(std::shared_ptr<Configs::AnalyticsConfig> analyticsConfig,
                                   std::shared_ptr<Configs::GameConfig> gameConfig)
    : _analyticsConfig(std::move(analyticsConfig)), _gameConfig(std::move(gameConfig)) {}

ConfigsInstaller ConfigsInstaller::Load(const std::filesystem::path& assetsDir) {
  return ConfigsInstaller(Configs::AnalyticsConfig::Load(assetsDir / "configs" / "analytics_config.json"),
                          Configs::GameConfig::Load(assetsDir / "configs" / "game_config.json", assetsDir / "levels"));
}

void ConfigsInstaller::Install(::Platform::Container& container) const {
  // AdsConfig: bound here once the advertising service brings it.
  container.BindInstance(_analyticsConfig);
  // RemoteConfigDefaults: bound here once the remote-config service brings it.
  // AudioConfig: bound here once the audio service brings it.
  container.BindInstance(_gameConfig);
}

}  // namespace App
