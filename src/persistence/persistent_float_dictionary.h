#pragma once

#include <string>

#include "persistence/persistent_special_type_dictionary.h"

namespace Utils::Persistent {

// 32-bit floats stored as text in their shortest exact form ("0.1", "1e+20").
class PersistentFloatDictionary : public Base::PersistentSpecialTypeDictionary<float> {
 public:
  PersistentFloatDictionary(Kiln::PreferenceStore& store, std::string uniquePrefixKey)
      : PersistentSpecialTypeDictionary(store, std::move(uniquePrefixKey)) {}

 protected:
  float ConvertFromString(const std::string& text) override;
};

}  // namespace Utils::Persistent
