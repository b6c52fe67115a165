// Feeds arbitrary bytes to the SDK's stored user properties ("USER_PROPERTIES"), read from the
// preference store as at a start. A text may be refused only with the std::runtime_error naming
// its key; what is read must survive what the SDK does with it (print, copy, compare). Every
// crash, hang or other escaping error is a finding.
#include <cstdlib>
#include <stdexcept>

#include "fuzz_support.h"
#include "sdk/core/user_properties/user_props_storage.h"
#include "sdk/core/utils/storage.h"

using KestrelSdk::Core::UserProperties::UserPropsStorage;
using KestrelSdk::Core::Utils::CompactText;
using KestrelSdk::Core::Utils::Json;
using KestrelSdk::Core::Utils::Storage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Storage::SetPreferenceStore(&FuzzSupport::FreshPreferences());
  Storage::SetString(UserPropsStorage::kUserPropertiesKey, FuzzSupport::Text(data, size));
  try {
    const Json properties = UserPropsStorage::GetUserProperties();
    const Json copy = properties;
    if (copy != properties || Json::parse(CompactText(properties)) != properties) std::abort();
  } catch (const std::runtime_error&) {
  }
  Storage::SetPreferenceStore(nullptr);
  return 0;
}
