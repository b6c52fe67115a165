#pragma once

#include "platform/di/container.h"

namespace App {

// Declares AppBootstrappedSignal (firing it with nobody listening is allowed) and binds
// BootstrapService, a single created with the container.
struct BootstrapServiceInstaller {
  static void Install(Kiln::Container& container);
};

}  // namespace App
