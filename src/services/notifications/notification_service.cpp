/*
 * Drives a notifications manager that Initialize creates and the other operations reach through
 * one raw pointer, so Initialize has to run before CreateNotification or either cancelling path. A
 * signal-bus subscription ties the service to the application state: each AppStateChangeSignal
 * ends in CancelAllNotifications on the manager. LateDispose ends that subscription and leaves the
 * manager alone, on its object in the persistent scene.
 */
#include "services/notifications/notification_service.h"

#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"
#include "services/app_state/app_state_signals.h"

namespace Services::Notifications {

using Kiln::Notifications::GameNotificationChannel;
using Kiln::Notifications::NotificationStyle;
using Kiln::Notifications::PrivacyMode;

NotificationService::NotificationService(std::shared_ptr<Kiln::SignalBus> signalBus, Kiln::Container& container)
    : _container(container), _signalBus(std::move(signalBus)) {}

void NotificationService::Initialize() {
  // The manager lives on an object of its own that outlasts every scene; it needs no injection.
  Kiln::GameObject& holder =
      Kiln::GameObject::Create("GameNotificationsManager", Kiln::Engine::Current().Scenes().PersistentScene());
  // Non-owning: the component belongs to the holder object, so the service must not delete it.
  _notificationManager = &holder.AddComponent<Kiln::Notifications::GameNotificationsManager>();
  // The manager is set up with its channel before the cancel and the subscription below, as both
  // rely on it.
  _notificationManager->Initialize({GameNotificationChannel{.id = kChannelId,
                                                            .name = "Notifications",
                                                            .description = "Generic notifications",
                                                            .showsBadge = true,
                                                            .showLights = false,
                                                            .vibrates = true,
                                                            .highPriority = false,
                                                            .style = NotificationStyle::Popup,
                                                            .privacy = PrivacyMode::Public,
                                                            .vibrationPattern = {}}});
  _notificationManager->CancelAllNotifications();
  // The handler captures `this`, so the subscription must not outlive the service. Subscribing
  // last means that a signal finds the manager already initialised.
  _subscription = _signalBus->Subscribe<AppState::Signals::AppStateChangeSignal>(
      [this](const AppState::Signals::AppStateChangeSignal&) { HandleAppStateChange(); });
}

// Cuts the link from the bus to HandleAppStateChange, which would otherwise still be called with
// the captured `this`.
void NotificationService::LateDispose() {
  _subscription.Reset();
}

// Fills in the notification obtained from the manager, then hands it back for scheduling.
// `deliveryTime` is a point on the system clock, not a delay, and is passed on as given.
void NotificationService::CreateNotification(const std::string& title, const std::string& body,
                                             std::chrono::system_clock::time_point deliveryTime) {
  Kiln::Notifications::GameNotification notification = _notificationManager->CreateNotification();
  notification.title = title;
  notification.text = body;
  notification.deliveryTime = deliveryTime;
  notification.smallIcon = "icon_small";
  notification.largeIcon = "icon_large";
  _notificationManager->ScheduleNotification(notification);
}

void NotificationService::CancelAllNotifications() { _notificationManager->CancelAllNotifications(); }

// Focus gained or lost alike: whatever was pending is withdrawn.
void NotificationService::HandleAppStateChange() { _notificationManager->CancelAllNotifications(); }

}  // namespace Services::Notifications
