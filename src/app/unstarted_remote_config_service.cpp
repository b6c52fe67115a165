/*
 * Answers for the remote configuration until it is started, with one object bound under two
 * interfaces.
 */
#include "app/unstarted_remote_config_service.h"

#include <stdexcept>

namespace App {

// Throwing instead of returning a default makes a read that comes too early fail at its caller.
Services::Ads::RemoteValue UnstartedRemoteConfigService::GetValue(const std::string& key) {
  throw std::logic_error("remote value \"" + key + "\" asked for before the remote configuration was started");
}

void UnstartedRemoteConfigServiceInstaller::Install(Kiln::Container& container) {
  container.Bind<UnstartedRemoteConfigService>()
      .As<Services::RemoteConfig::IRemoteConfigService>()
      .As<Services::Ads::IRemoteConfigSource>()
      .AsSingle();
}

}  // namespace App
