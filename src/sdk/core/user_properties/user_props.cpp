/*
 * Holds user properties and event counters in memory and schedules a save of the whole map after
 * each change. Initialize must have succeeded before a change is accepted; otherwise a nearly
 * empty map could be saved over the stored one.
 */
#include "sdk/core/user_properties/user_props.h"

#include <limits>
#include <stdexcept>

namespace KestrelSdk::Core::UserProperties {

void UserProps::Initialize() {
  _userProperties = UserPropsStorage::GetUserProperties();
  _eventCounters = UserPropsStorage::GetEventsCounters();
  // Last, so that a throw from either load leaves the object refusing changes.
  _loaded = true;
}

void UserProps::RequireInitialized() const {
  if (!_loaded) throw std::logic_error("UserProps used before Initialize");
}

void UserProps::SetUserProperty(const std::string& name, Utils::Json value) {
  RequireInitialized();
  _userProperties[name] = std::move(value);
  UserPropsStorage::SaveUserProperties(_userProperties);
}

void UserProps::TrackEvent(const std::string& eventName) {
  RequireInitialized();
  int32_t& count = _eventCounters[eventName];
  // A new name starts at 0, so its first event counts 1. At 2147483647 the count stays put: one
  // more would overflow, and a larger count would be refused at the next load.
  if (count < std::numeric_limits<int32_t>::max()) ++count;
  UserPropsStorage::SaveEventsCounters(_eventCounters);
}

}  // namespace KestrelSdk::Core::UserProperties
