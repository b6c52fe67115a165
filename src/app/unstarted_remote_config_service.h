#pragma once

#include <string>

#include "app/contracts/remote_config_service_interface.h"
#include "platform/di/container.h"
#include "services/ads/remote_config_source_interface.h"

namespace App {

// The remote-configuration service as it stands before it is started, which is all the bootstrap
// sequence holds of it: asked for a value, it fails, as the service does until its bootstrap has
// run. Bound at its row of the composition until the service itself is composed there.
class UnstartedRemoteConfigService final : public Services::RemoteConfig::IRemoteConfigService,
                                           public Services::Ads::IRemoteConfigSource {
 public:
  // Throws std::logic_error naming the key.
  Services::Ads::RemoteValue GetValue(const std::string& key) override;
};

// Binds UnstartedRemoteConfigService under IRemoteConfigService and IRemoteConfigSource, a single.
struct UnstartedRemoteConfigServiceInstaller {
  static void Install(Kiln::Container& container);
};

}  // namespace App
