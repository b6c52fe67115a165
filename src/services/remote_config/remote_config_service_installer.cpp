/*
 * Registers the remote configuration service and, as a separate step, the adapter that offers it
 * to the ads side. Neither binding is NonLazy, so the first request for the adapter also creates
 * the service if nothing has yet.
 */
#include "services/remote_config/remote_config_service_installer.h"

#include "services/remote_config/remote_config_service.h"
#include "services/remote_config/remote_config_source_adapter.h"

namespace Services::RemoteConfig {

void RemoteConfigServiceInstaller::Install(Kiln::Container& container) {
  container.Bind<RemoteConfigService>()
      .As<IRemoteConfigService>()
      .FromNew<Configs::RemoteConfig::RemoteConfigDefaults>()
      .AsSingle();
}

void RemoteConfigServiceInstaller::InstallRemoteConfigSource(Kiln::Container& container) {
  container.Bind<RemoteConfigSourceAdapter>()
      .WithoutSelf()
      .As<Ads::IRemoteConfigSource>()
      .FromNew<IRemoteConfigService>()
      .AsSingle();
}

}  // namespace Services::RemoteConfig
