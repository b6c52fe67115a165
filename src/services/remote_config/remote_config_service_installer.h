#pragma once

#include "platform/di/container.h"

namespace Services::RemoteConfig {

struct RemoteConfigServiceInstaller {
  // RemoteConfigService under its own type and IRemoteConfigService, a single instance made on
  // first request. Needs Configs::RemoteConfig::RemoteConfigDefaults bound in `container` or
  // above it.
  static void Install(Kiln::Container& container);
  // RemoteConfigSourceAdapter under Ads::IRemoteConfigSource only, a single instance over the
  // IRemoteConfigService bound in `container` or above it.
  static void InstallRemoteConfigSource(Kiln::Container& container);
};

}  // namespace Services::RemoteConfig
