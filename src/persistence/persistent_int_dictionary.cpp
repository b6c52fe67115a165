/*
 * Hands 32-bit values and the default straight to the store's integer calls, under the full key
 * built by the base.
 */
#include "persistence/persistent_int_dictionary.h"

namespace Utils::Persistent {

int32_t PersistentIntDictionary::GetPrefValue(const std::string& storeKey, const int32_t& defaultValue) {
  return Store().GetInt(storeKey, defaultValue);
}

void PersistentIntDictionary::SetPrefValue(const std::string& storeKey, const int32_t& value) {
  Store().SetInt(storeKey, value);
}

}  // namespace Utils::Persistent
