/*
 * Loads the configuration assets and hands them to the container as finished instances. Load reads
 * the files and passes the results to the constructor; Install then binds what the object holds.
 * Analytics and game configuration are required, while the other three may be null.
 */
#include "app/configs_installer.h"

namespace App {

ConfigsInstaller::ConfigsInstaller(std::shared_ptr<Configs::AnalyticsConfig> analyticsConfig,
                                   std::shared_ptr<Configs::GameConfig> gameConfig,
                                   std::shared_ptr<Configs::AudioConfig> audioConfig,
                                   std::shared_ptr<Configs::AdsConfig> adsConfig,
                                   std::shared_ptr<Configs::RemoteConfig::RemoteConfigDefaults> remoteConfigDefaults)
    : _adsConfig(std::move(adsConfig)),
      _analyticsConfig(std::move(analyticsConfig)),
      _remoteConfigDefaults(std::move(remoteConfigDefaults)),
      _gameConfig(std::move(gameConfig)),
      _audioConfig(std::move(audioConfig)) {}

ConfigsInstaller ConfigsInstaller::Load(const std::filesystem::path& assetsDir,
                                        std::shared_ptr<Kiln::AudioSystem> audio,
                                        std::shared_ptr<Configs::GameConfig> gameConfig) {
  // Read in its own statement and so before the rest: the order in which the arguments below are
  // evaluated is unspecified, so with several malformed files the one reported first can vary
  // among those.
  auto ads = Configs::AdsConfig::Load(assetsDir / "configs" / "ads_config.json");
  return ConfigsInstaller(
      Configs::AnalyticsConfig::Load(assetsDir / "configs" / "analytics_config.json"),
      gameConfig ? std::move(gameConfig) : LoadGameConfig(assetsDir),
      Configs::AudioConfig::Load(assetsDir / "configs" / "audio_config.json", assetsDir, std::move(audio)),
      std::move(ads),
      Configs::RemoteConfig::RemoteConfigDefaults::Load(assetsDir / "configs" / "remote_config_defaults.json"));
}

std::shared_ptr<Configs::GameConfig> ConfigsInstaller::LoadGameConfig(const std::filesystem::path& assetsDir) {
  return Configs::GameConfig::Load(assetsDir / "configs" / "game_config.json", assetsDir / "levels");
}

void ConfigsInstaller::Install(Kiln::Container& container) const {
  // A null optional configuration is left unbound instead of being bound as a null instance.
  if (_adsConfig) container.BindInstance(_adsConfig);
  container.BindInstance(_analyticsConfig);
  if (_remoteConfigDefaults) container.BindInstance(_remoteConfigDefaults);
  if (_audioConfig) container.BindInstance(_audioConfig);
  container.BindInstance(_gameConfig);
}

}  // namespace App
