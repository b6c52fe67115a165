#pragma once

#include "platform/di/container.h"

namespace Services::AppState {

// Declares the three app-state signals (firing them with nobody listening is allowed) and binds
// AppStateService under its own type and IAppStateService, single. The probe goes to the
// AppStateSettings bound in the container.
class AppStateServiceInstaller {
 public:
  static void Install(Kiln::Container& container);
};

}  // namespace Services::AppState
