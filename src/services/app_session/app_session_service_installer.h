#pragma once

#include "platform/di/container.h"

namespace Services::AppSession {

// Binds AppSessionService under its own type and IAppSessionService, single.
class AppSessionServiceInstaller {
 public:
  static void Install(Kiln::Container& container);
};

}  // namespace Services::AppSession
