#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "sdk/core/utils/json.h"

namespace KestrelSdk::Core::UserProperties {

using EventCounters = std::map<std::string, int32_t>;

// Keeps the SDK's user properties and event counters under "USER_PROPERTIES" and
// "EVENT_COUNTERS". Saves are debounced by 200 ms: a burst of changes is written once, with the
// map as it is then.
class UserPropsStorage {
 public:
  static constexpr const char* kUserPropertiesKey = "USER_PROPERTIES";
  static constexpr const char* kEventCountersKey = "EVENT_COUNTERS";
  static constexpr int32_t kDebounceMs = 200;

  // The stored maps; empty when nothing is stored. Stored text that is not a JSON object of the
  // right shape throws std::runtime_error naming the key, and the text is left as it is.
  static Utils::Json GetUserProperties();
  static EventCounters GetEventsCounters();

  // Schedule a write of the map, which must live until the write ran or was flushed.
  static void SaveUserProperties(const Utils::Json& up);
  static void SaveEventsCounters(const EventCounters& ec);
};

}  // namespace KestrelSdk::Core::UserProperties
