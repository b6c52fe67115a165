#pragma once

#include "platform/di/container.h"

namespace App {

// Composes the application container's services, each installer into the same container, in
// a fixed order (the signal bus first, the scene service last).
struct ServicesInstaller {
  static void Install(Kiln::Container& container);
};

}  // namespace App
