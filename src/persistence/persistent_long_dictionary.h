#pragma once

#include <cstdint>
#include <string>

#include "persistence/persistent_special_type_dictionary.h"

namespace Utils::Persistent {

// 64-bit integers stored as decimal text ("-9007199254740993"), beyond what the store holds as integers.
class PersistentLongDictionary : public Base::PersistentSpecialTypeDictionary<int64_t> {
 public:
  PersistentLongDictionary(Kiln::PreferenceStore& store, std::string uniquePrefixKey)
      : PersistentSpecialTypeDictionary(store, std::move(uniquePrefixKey)) {}

 protected:
  int64_t ConvertFromString(const std::string& text) override;
};

}  // namespace Utils::Persistent
