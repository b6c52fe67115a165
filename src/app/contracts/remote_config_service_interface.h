#pragma once

namespace Services::RemoteConfig {

// The remote-configuration service as the bootstrap sequence holds it: given to it, none of its operations
// called there.
class IRemoteConfigService {
 public:
  virtual ~IRemoteConfigService() = default;
};

}  // namespace Services::RemoteConfig
