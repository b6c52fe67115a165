#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/siphon/event_data.h"
#include "sdk/siphon/queue_map.h"
#include "sdk/siphon/user_prop_data.h"

namespace KestrelSdk::Siphon {

// The two upload queues, kept in the SDK storage under "SIPHON/ED" (events) and "SIPHON/UP"
// (user properties). Every change is written 500 ms later as part of a write of the whole queue.
class SiphonStorage {
 public:
  static constexpr const char* kEventsKey = "SIPHON/ED";
  static constexpr const char* kUserPropsKey = "SIPHON/UP";
  static constexpr int32_t kDebounceMs = 500;

  // Loads both queues. Stored text that cannot be read whole keeps the records it has; the text
  // itself is kept under the queue's key + "/UNREADABLE/" + Unix milliseconds, one error names
  // both keys, and the readable records are written back.
  static void Initialize();

  static const QueueMap<EventData>& Events();
  static const QueueMap<UserPropData>& UserProps();

  // Store the record under `key`, or under "0" + key (repeatedly) while that is taken, and
  // schedule a save. Throw std::logic_error before Initialize.
  static void PushEvent(std::string key, EventData event);
  static void PushUserProp(std::string key, UserPropData prop);
  // Missing keys are no error.
  static void RemoveEvents(const std::vector<std::string>& keys);
  static void RemoveUserProps(const std::vector<std::string>& keys);

  static void SaveEvents();
  static void SaveUserProps();
  // Writes now what is waiting.
  static void FlushPending();
  // Flushes, then forgets both queues (the end of a run; Initialize loads them again).
  static void Shutdown();
};

}  // namespace KestrelSdk::Siphon
