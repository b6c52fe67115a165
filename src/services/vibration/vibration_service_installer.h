#pragma once

#include "platform/di/container.h"

namespace Services::Vibration {

// Binds VibrationService under its own type and IVibrationService, single.
class VibrationServiceInstaller {
 public:
  static void Install(Kiln::Container& container);
};

}  // namespace Services::Vibration
