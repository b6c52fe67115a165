/*
 * Maps booleans onto the store's integers; the default is converted too, so a missing key passes
 * the same non-zero test.
 */
#include "persistence/persistent_bool_dictionary.h"

namespace Utils::Persistent {

bool PersistentBoolDictionary::GetPrefValue(const std::string& storeKey, const bool& defaultValue) {
  return Store().GetInt(storeKey, defaultValue ? 1 : 0) != 0;
}

void PersistentBoolDictionary::SetPrefValue(const std::string& storeKey, const bool& value) {
  Store().SetInt(storeKey, value ? 1 : 0);
}

}  // namespace Utils::Persistent
