/*
 * Plugs text storage into the base dictionary through its two hooks; prefixes, key checks and the
 * key list come from the base.
 */
#pragma once

#include <string>

#include "persistence/persistent_dictionary.h"

namespace Utils::Persistent {

// Texts stored as texts.
class PersistentStringDictionary : public Base::PersistentDictionary<std::string> {
 public:
  // The key list is read from the store during this call, not at the first Get.
  PersistentStringDictionary(Kiln::PreferenceStore& store, std::string uniquePrefixKey)
      : PersistentDictionary(store, std::move(uniquePrefixKey)) {}

 protected:
  std::string GetPrefValue(const std::string& storeKey, const std::string& defaultValue) override;
  void SetPrefValue(const std::string& storeKey, const std::string& value) override;
};

}  // namespace Utils::Persistent
