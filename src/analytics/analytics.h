#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analytics/analytics_value.h"
#include "analytics/modules/analytics_modules.h"

namespace Corvel::Analytics {

// The analytics hub: modules register with it by the capabilities they implement, and it hands
// every event, stamped with the session number and the retention day, and every user property to
// each module able to take it, in registration order. Process-wide; main thread only. The hub
// guards nothing: an error a module raises ends that fan-out and reaches the caller.
class Analytics {
 public:
  // Runs the session logic (Session::Initialize); once, after the modules have registered.
  static void Initialize();

  // Files `module` under each capability it implements; a module registered twice is called twice.
  template <class Module>
  static void RegisterAnalyticsModule(const std::shared_ptr<Module>& module) {
    Register(std::dynamic_pointer_cast<Modules::IUserIdTracker>(module),
             std::dynamic_pointer_cast<Modules::IUserPropsTracker>(module),
             std::dynamic_pointer_cast<Modules::IScreensTracker>(module),
             std::dynamic_pointer_cast<Modules::IEventsTracker>(module),
             std::dynamic_pointer_cast<Modules::INotificationsTracker>(module));
  }

  // Stamps "session_number" and "retention_day" (decimal texts) into `parameters`, the caller's
  // own map (a new one when null), then hands the event to every events tracker.
  static void TrackEvent(const std::string& category, const std::string& action, ValueMapRef parameters = nullptr,
                         const ConstValueMapRef& options = nullptr);
  static void SetUserProperty(const std::string& name, const Value& value);
  // Every entry as one user property, in the map's order.
  static void SetUserPropertiesBulk(const ValueMap& userProps);

  static const std::vector<std::shared_ptr<Modules::IUserIdTracker>>& UserIdTrackers();
  static const std::vector<std::shared_ptr<Modules::IUserPropsTracker>>& UserPropsTrackers();
  static const std::vector<std::shared_ptr<Modules::IScreensTracker>>& ScreensTrackers();
  static const std::vector<std::shared_ptr<Modules::IEventsTracker>>& EventsTrackers();
  static const std::vector<std::shared_ptr<Modules::INotificationsTracker>>& NotificationsTrackers();

  // Ends this run of the hub: forgets the modules and the session, as at the start of a process
  // (the application container that made the modules is going).
  static void Shutdown();

 private:
  static void Register(std::shared_ptr<Modules::IUserIdTracker> userId,
                       std::shared_ptr<Modules::IUserPropsTracker> userProps,
                       std::shared_ptr<Modules::IScreensTracker> screens,
                       std::shared_ptr<Modules::IEventsTracker> events,
                       std::shared_ptr<Modules::INotificationsTracker> notifications);
};

}  // namespace Corvel::Analytics
