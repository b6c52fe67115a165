#pragma once

#include "platform/di/container.h"

namespace App {

// The bootstrap scene's installer: AppEntryPoint from a private sub-container, created while the
// scene's container is built so that it is subscribed before the bootstrap sequence can finish.
struct AppEntryPointInstaller {
  static void Install(Kiln::Container& container);
  static void InstallEntryPoint(Kiln::Container& subContainer);
};

}  // namespace App
