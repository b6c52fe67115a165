#pragma once

#include "platform/di/container.h"

namespace App::Input {

// Binds TouchInputEventsProvider (reading the engine's input, and the container's tick hook) and
// then InputService, each a single under its own type and its interfaces, created eagerly.
struct InputServiceInstaller {
  static void Install(Kiln::Container& container);
};

}  // namespace App::Input
