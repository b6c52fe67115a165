#pragma once

#include "platform/di/container.h"

namespace Services::Settings {

// Binds SettingsService under ISettingsService only, single, created at once; its flags live in
// the engine's preference store. Needs the vibration and audio services bound before it.
class SettingsServiceInstaller {
 public:
  static void Install(Kiln::Container& container);
};

}  // namespace Services::Settings
