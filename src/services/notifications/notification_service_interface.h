#pragma once

namespace Services::Notifications {

// The application's local notifications; the service acts on its own and offers no operations.
class INotificationService {
 public:
  virtual ~INotificationService() = default;
};

}  // namespace Services::Notifications
