#pragma once

#include "platform/di/container.h"

namespace App {

// Binds IScenesService to ScenesService, a single created on first use.
struct ScenesServiceInstaller {
  static void Install(Kiln::Container& container);
};

}  // namespace App
