#pragma once

#include "platform/di/container.h"

namespace Services::Notifications {

// Binds NotificationService under its own type and INotificationService, single, made at composition
// so that it takes part in the start-up hook.
class NotificationServiceInstaller {
 public:
  static void Install(Kiln::Container& container);
};

}  // namespace Services::Notifications
