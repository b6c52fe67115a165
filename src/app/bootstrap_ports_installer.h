#pragma once

#include "platform/di/container.h"

namespace App {

// Binds what the bootstrap sequence drives outside the services: the SDK core (KestrelBootstrap,
// under IKestrelBootstrap, from the bound SdkSettings) and the AppsFlyer SDK's identifier
// (under IAppsFlyerIdSource), each a single.
struct BootstrapPortsInstaller {
  static void Install(Kiln::Container& container);
};

}  // namespace App
