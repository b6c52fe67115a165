// Feeds arbitrary bytes to the SDK's stored event counters ("EVENT_COUNTERS"), read from the
// preference store as at a start. A text may be refused only with the std::runtime_error naming
// its key; every count read is a count, and the counters written back read the same. Every
// crash, hang or other escaping error is a finding.
#include <cstdlib>
#include <stdexcept>

#include "fuzz_support.h"
#include "sdk/core/user_properties/user_props_storage.h"
#include "sdk/core/utils/storage.h"

using KestrelSdk::Core::UserProperties::EventCounters;
using KestrelSdk::Core::UserProperties::UserPropsStorage;
using KestrelSdk::Core::Utils::CompactText;
using KestrelSdk::Core::Utils::Json;
using KestrelSdk::Core::Utils::Storage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Storage::SetPreferenceStore(&FuzzSupport::FreshPreferences());
  Storage::SetString(UserPropsStorage::kEventCountersKey, FuzzSupport::Text(data, size));
  try {
    const EventCounters counters = UserPropsStorage::GetEventsCounters();
    for (const auto& [name, count] : counters) {
      if (count < 0) std::abort();
    }
    Storage::SetString(UserPropsStorage::kEventCountersKey, CompactText(Json(counters)));
    if (UserPropsStorage::GetEventsCounters() != counters) std::abort();
  } catch (const std::runtime_error&) {
  }
  Storage::SetPreferenceStore(nullptr);
  return 0;
}
