/*
 * Fills in the two storage hooks that the base calls from Get and Set; key checks and the key list
 * stay in the base.
 */
#pragma once

#include <cstdint>
#include <string>

#include "persistence/persistent_dictionary.h"

namespace Utils::Persistent {

// 32-bit integers stored as integers.
class PersistentIntDictionary : public Base::PersistentDictionary<int32_t> {
 public:
  // The base keeps a reference to the store, which must outlive this object.
  PersistentIntDictionary(Kiln::PreferenceStore& store, std::string uniquePrefixKey)
      : PersistentDictionary(store, std::move(uniquePrefixKey)) {}

 protected:
  int32_t GetPrefValue(const std::string& storeKey, const int32_t& defaultValue) override;
  void SetPrefValue(const std::string& storeKey, const int32_t& value) override;
};

}  // namespace Utils::Persistent
