/*
 * Hands texts to the store unchanged, so a stored empty text is not replaced by the default in
 * this class.
 */
#include "persistence/persistent_string_dictionary.h"

namespace Utils::Persistent {

std::string PersistentStringDictionary::GetPrefValue(const std::string& storeKey, const std::string& defaultValue) {
  return Store().GetString(storeKey, defaultValue);
}

void PersistentStringDictionary::SetPrefValue(const std::string& storeKey, const std::string& value) {
  Store().SetString(storeKey, value);
}

}  // namespace Utils::Persistent
