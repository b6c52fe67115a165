#pragma once

#include <string>

#include "persistence/persistent_dictionary.h"

namespace Utils::Persistent {

// Booleans stored as the integers 1 and 0; any non-zero integer reads as true.
class PersistentBoolDictionary : public Base::PersistentDictionary<bool> {
 public:
  PersistentBoolDictionary(Kiln::PreferenceStore& store, std::string uniquePrefixKey)
      : PersistentDictionary(store, std::move(uniquePrefixKey)) {}

 protected:
  bool GetPrefValue(const std::string& storeKey, const bool& defaultValue) override;
  void SetPrefValue(const std::string& storeKey, const bool& value) override;
};

}  // namespace Utils::Persistent
