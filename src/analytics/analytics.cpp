/*
 * Keeps one process-wide set of module lists, one per capability, and fans events and user
 * properties out over them. Registering fills the lists, the tracking calls walk copies of them,
 * and Shutdown empties them before it ends the session. Events also draw on the session state for
 * their stamps, while user properties go out as given.
 */
#include "analytics/analytics.h"

#include "analytics/utils/session.h"

namespace Corvel::Analytics {
namespace {

// A module with several capabilities sits in several lists, and each entry shares its ownership.
struct Trackers {
  std::vector<std::shared_ptr<Modules::IUserIdTracker>> userId;
  std::vector<std::shared_ptr<Modules::IUserPropsTracker>> userProps;
  std::vector<std::shared_ptr<Modules::IScreensTracker>> screens;
  std::vector<std::shared_ptr<Modules::IEventsTracker>> events;
  std::vector<std::shared_ptr<Modules::INotificationsTracker>> notifications;
};

Trackers& Lists() {
  static Trackers trackers;
  return trackers;
}

// A null pointer here means the module's cast to that capability failed, so it stays off that
// list.
template <class T>
void AppendIf(std::vector<std::shared_ptr<T>>& list, std::shared_ptr<T> module) {
  if (module) list.push_back(std::move(module));
}

}  // namespace

void Analytics::Initialize() { Utils::Session::Initialize(); }

void Analytics::Register(std::shared_ptr<Modules::IUserIdTracker> userId,
                         std::shared_ptr<Modules::IUserPropsTracker> userProps,
                         std::shared_ptr<Modules::IScreensTracker> screens,
                         std::shared_ptr<Modules::IEventsTracker> events,
                         std::shared_ptr<Modules::INotificationsTracker> notifications) {
  Trackers& lists = Lists();
  AppendIf(lists.userId, std::move(userId));
  AppendIf(lists.userProps, std::move(userProps));
  AppendIf(lists.screens, std::move(screens));
  AppendIf(lists.events, std::move(events));
  AppendIf(lists.notifications, std::move(notifications));
}

void Analytics::TrackEvent(const std::string& category, const std::string& action, ValueMapRef parameters,
                           const ConstValueMapRef& options) {
  // The stamps overwrite entries of the same names that the caller put in the map.
  if (!parameters) parameters = std::make_shared<ValueMap>();
  (*parameters)["session_number"] = std::to_string(Utils::Session::GetSessionNumber());
  (*parameters)["retention_day"] = std::to_string(Utils::Session::GetRetentionDay());
  // A module may register another while it handles the event; that one hears the next event.
  const auto modules = Lists().events;
  // Every module gets the same map, so a change one makes to it is seen by those after it.
  for (const auto& module : modules) module->TrackEvent(category, action, parameters, options);
}

void Analytics::SetUserProperty(const std::string& name, const Value& value) {
  // Walks a copy, as registering during the loop could reallocate the list and invalidate its
  // iterators.
  const auto modules = Lists().userProps;
  for (const auto& module : modules) module->SetUserProperty(name, value);
}

void Analytics::SetUserPropertiesBulk(const ValueMap& userProps) {
  // Each entry copies the list afresh, so a module registered during one entry receives the next.
  for (const auto& [name, value] : userProps) SetUserProperty(name, value);
}

// These getters return the live lists, so a later registration or Shutdown changes what the caller
// holds.
const std::vector<std::shared_ptr<Modules::IUserIdTracker>>& Analytics::UserIdTrackers() { return Lists().userId; }
const std::vector<std::shared_ptr<Modules::IUserPropsTracker>>& Analytics::UserPropsTrackers() {
  return Lists().userProps;
}
const std::vector<std::shared_ptr<Modules::IScreensTracker>>& Analytics::ScreensTrackers() { return Lists().screens; }
const std::vector<std::shared_ptr<Modules::IEventsTracker>>& Analytics::EventsTrackers() { return Lists().events; }
const std::vector<std::shared_ptr<Modules::INotificationsTracker>>& Analytics::NotificationsTrackers() {
  return Lists().notifications;
}

void Analytics::Shutdown() {
  // Drops the hub's shares; a module with no other owner is destroyed here, before the session
  // shuts down.
  Lists() = Trackers{};
  Utils::Session::Shutdown();
}

}  // namespace Corvel::Analytics
