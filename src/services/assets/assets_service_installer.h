#pragma once

#include "platform/di/container.h"

namespace Services::Assets {

// Binds AssetsService under its own type and IAssetsService, single.
class AssetsServiceInstaller {
 public:
  static void Install(Kiln::Container& container);
};

}  // namespace Services::Assets
