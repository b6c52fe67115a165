#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/di/container.h"
#include "platform/di/lifecycle_hooks.h"
#include "platform/di/signal_bus.h"
#include "platform/vendor/notifications/game_notifications_manager.h"
#include "services/notifications/notification_service_interface.h"

namespace Services::Notifications {

// Registers the application's notification channel and withdraws every scheduled notification
// when the application starts and whenever it gains or loses the focus.
class NotificationService : public INotificationService, public Kiln::IInitializable, public Kiln::ILateDisposable {
 public:
  static constexpr const char* kChannelId = "GameNotificationsChannel";

  NotificationService(std::shared_ptr<Kiln::SignalBus> signalBus, Kiln::Container& container);

  void Initialize() override;
  void LateDispose() override;

  // The manager made in Initialize (null before).
  Kiln::Notifications::GameNotificationsManager* Manager() const { return _notificationManager; }

 private:
  friend class NotificationServiceProbe;  // tests schedule through the private operation
  void CreateNotification(const std::string& title, const std::string& body,
                          std::chrono::system_clock::time_point deliveryTime);
  void CancelAllNotifications();
  void HandleAppStateChange();

  Kiln::Container& _container;
  std::shared_ptr<Kiln::SignalBus> _signalBus;
  Kiln::Notifications::GameNotificationsManager* _notificationManager = nullptr;
  Kiln::Subscription _subscription;
};

}  // namespace Services::Notifications
