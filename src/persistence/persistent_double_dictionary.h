#pragma once

#include <string>

#include "persistence/persistent_special_type_dictionary.h"

namespace Utils::Persistent {

// 64-bit floats stored as text in their shortest exact form ("0.30000000000000004").
class PersistentDoubleDictionary : public Base::PersistentSpecialTypeDictionary<double> {
 public:
  PersistentDoubleDictionary(Kiln::PreferenceStore& store, std::string uniquePrefixKey)
      : PersistentSpecialTypeDictionary(store, std::move(uniquePrefixKey)) {}

 protected:
  double ConvertFromString(const std::string& text) override;
};

}  // namespace Utils::Persistent
