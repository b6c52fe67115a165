#pragma once

#include <string>

#include "sdk/core/user_properties/user_props_storage.h"
#include "sdk/core/utils/json.h"

namespace KestrelSdk::Core::UserProperties {

// The SDK's own user properties and per-event counters, persisted through UserPropsStorage;
// remote-configuration conditions read them.
class UserProps {
 public:
  UserProps() = default;
  // Pending saves hold references to the maps: flush or drop them before (Kestrel::Shutdown).
  UserProps(const UserProps&) = delete;
  UserProps& operator=(const UserProps&) = delete;

  // Loads both maps from storage; throws when stored text is unreadable.
  void Initialize();
  // Sets or replaces the property and schedules a save. Throws std::logic_error before Initialize.
  void SetUserProperty(const std::string& name, Utils::Json value);
  // Adds one to the event's counter and schedules a save. Throws std::logic_error before Initialize.
  void TrackEvent(const std::string& eventName);

  // A JSON object: property name to value (null before Initialize).
  const Utils::Json& UserProperties() const { return _userProperties; }
  const UserProperties::EventCounters& EventCounters() const { return _eventCounters; }

 private:
  void RequireInitialized() const;

  Utils::Json _userProperties;
  UserProperties::EventCounters _eventCounters;
  bool _loaded = false;
};

}  // namespace KestrelSdk::Core::UserProperties
