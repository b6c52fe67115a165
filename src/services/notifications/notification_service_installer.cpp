/*
 * Binds the service through a factory, which lets the constructor receive the container itself
 * next to the signal bus resolved from it.
 */
#include "services/notifications/notification_service_installer.h"

#include "platform/di/signal_bus.h"
#include "services/notifications/notification_service.h"

namespace Services::Notifications {

void NotificationServiceInstaller::Install(Kiln::Container& container) {
  container.Bind<NotificationService>()
      .As<INotificationService>()
      .FromFactory([](Kiln::Container& c) {
        // The service keeps `c` by reference, so the container has to outlive it.
        return std::make_shared<NotificationService>(c.Resolve<Kiln::SignalBus>(), c);
      })
      .AsSingle()
      .NonLazy();
}

}  // namespace Services::Notifications
