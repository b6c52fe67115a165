#pragma once

#include <string>

#include "sdk/siphon/event_data.h"
#include "sdk/siphon/queue_map.h"
#include "sdk/siphon/user_prop_data.h"

namespace KestrelSdk::Siphon {

// The stored form of a queue: one compact JSON object whose members are the queue keys in queue
// order, each holding a record with the members "Name", "Params", "Timestamp" (events) or
// "Name", "Value" (user properties).
template <class Record>
struct StoredQueue {
  QueueMap<Record> records;
  // Empty when the text was read whole; otherwise what was wrong. The records that could be
  // read are kept either way.
  std::string problem;
};

std::string WriteStoredQueue(const QueueMap<EventData>& queue);
std::string WriteStoredQueue(const QueueMap<UserPropData>& queue);

// An empty text gives an empty queue. A key met again keeps its record under the key, "/" and
// how often it was met before (made free as a new key), and is a problem.
StoredQueue<EventData> ReadStoredEvents(const std::string& text);
StoredQueue<UserPropData> ReadStoredUserProps(const std::string& text);

// Puts "0" in front of `key` until `queue` does not hold it.
template <class Record>
std::string FreeKey(const QueueMap<Record>& queue, std::string key) {
  while (queue.Contains(key)) key.insert(key.begin(), '0');
  return key;
}

}  // namespace KestrelSdk::Siphon
