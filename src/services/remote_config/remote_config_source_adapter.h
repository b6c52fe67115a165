#pragma once

#include <memory>
#include <string>

#include "services/ads/remote_config_source_interface.h"
#include "services/remote_config/remote_config_service_interface.h"

namespace Services::RemoteConfig {

// The remote-config service as advertising and offers read it: each value in its text and its
// 64-bit integer form. Fails as the service does before its bootstrap.
class RemoteConfigSourceAdapter final : public Ads::IRemoteConfigSource {
 public:
  explicit RemoteConfigSourceAdapter(std::shared_ptr<IRemoteConfigService> remoteConfigService)
      : _remoteConfigService(std::move(remoteConfigService)) {}

  Ads::RemoteValue GetValue(const std::string& key) override;

 private:
  std::shared_ptr<IRemoteConfigService> _remoteConfigService;
};

}  // namespace Services::RemoteConfig
