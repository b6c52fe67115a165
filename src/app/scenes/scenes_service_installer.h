#pragma once

#include "platform/di/container.h"

namespace App {

// Binds IScenesService to ScenesService, a single created on first use.
struct ScenesServiceInstaller {
  static void Install(::Platform::Container& container);
};

}  // namespace App
