/*
 * Reads both maps from the preference store as JSON text and writes them back through debouncers.
 * Reading is strict: bad text becomes an error that names its key, rather than an empty map that a
 * later save would write over it. Saves capture the caller's map by reference and build the text
 * when the write runs, so a burst of changes is serialised once.
 */
#include "sdk/core/user_properties/user_props_storage.h"

#include <limits>
#include <memory>
#include <stdexcept>

#include "platform/json/json_nesting.h"
#include "sdk/core/utils/debounce_dispatcher.h"
#include "sdk/core/utils/storage.h"

namespace KestrelSdk::Core::UserProperties {
namespace {

using Utils::DebouncedAction;
using Utils::DebounceDispatcher;
using Utils::Json;
using Utils::Storage;

// Properties and counters have a dispatcher each, because a dispatcher runs only its latest
// action: with a shared one, a counter save would displace a waiting property save.
DebounceDispatcher& UpUpdatesDispatcher() {
  static DebounceDispatcher dispatcher(UserPropsStorage::kDebounceMs);
  return dispatcher;
}
DebounceDispatcher& EcUpdatesDispatcher() {
  static DebounceDispatcher dispatcher(UserPropsStorage::kDebounceMs);
  return dispatcher;
}

[[noreturn]] void Unreadable(const char* key, const std::string& problem) {
  throw std::runtime_error("Stored \"" + Storage::PreferenceKey(key) + "\" cannot be read: " + problem);
}

// The stored object under `key`; an empty object when nothing is stored.
Json ReadObject(const char* key) {
  const std::string text = Storage::GetString(key);
  if (text.empty()) return Json::object();
  Json value;
  try {
    value = Kiln::ParseNestingBounded<Json>(text);
  } catch (const Json::exception& error) {
    // Syntax errors, and numbers too large for a double (1e999).
    Unreadable(key, std::string("not JSON (") + error.what() + ")");
  } catch (const Kiln::JsonNestingError& error) {
    // Too deep nesting is reported by an exception type of its own, so it needs this second
    // handler to get the key into its message.
    Unreadable(key, error.what());
  }
  // Text such as [1] parses well but has no names to look up.
  if (!value.is_object()) Unreadable(key, "not a JSON object");
  return value;
}

}  // namespace

Json UserPropsStorage::GetUserProperties() { return ReadObject(kUserPropertiesKey); }

EventCounters UserPropsStorage::GetEventsCounters() {
  EventCounters counters;
  const Json stored = ReadObject(kEventCountersKey);
  for (const auto& [name, count] : stored.items()) {
    // The type is tested first, so 3.0 or "3" is refused before any conversion. An unsigned value
    // beyond the int64_t range, such as 9223372036854775808, converts to a negative number and
    // fails the second test. What passes fits the int32_t read below.
    if (!count.is_number_integer() || count.get<int64_t>() < 0 ||
        count.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
      Unreadable(kEventCountersKey, "the count of \"" + name + "\" is not a count");
    }
    counters.emplace(name, count.get<int32_t>());
  }
  return counters;
}

void UserPropsStorage::SaveUserProperties(const Json& up) {
  UpUpdatesDispatcher().Dispatch(
      std::make_shared<DebouncedAction>([&up] { Storage::SetString(kUserPropertiesKey, Utils::CompactText(up)); }));
}

void UserPropsStorage::SaveEventsCounters(const EventCounters& ec) {
  EcUpdatesDispatcher().Dispatch(std::make_shared<DebouncedAction>([&ec] {
    Storage::SetString(kEventCountersKey, Utils::CompactText(Json(ec)));
  }));
}

}  // namespace KestrelSdk::Core::UserProperties
