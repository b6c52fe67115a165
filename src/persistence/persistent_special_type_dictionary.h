#pragma once

#include <string>

#include "persistence/invariant_number_text.h"
#include "persistence/persistent_dictionary.h"

namespace Utils::Persistent::Base {

// A dictionary of values the preference store cannot hold directly, kept as text in a fixed,
// locale-independent form (invariant_number_text.h).
template <class T>
class PersistentSpecialTypeDictionary : public PersistentDictionary<T> {
 public:
  using PersistentDictionary<T>::PersistentDictionary;

 protected:
  // Nothing or the empty text stored: the caller's default. Text that does not parse: 0.
  T GetPrefValue(const std::string& storeKey, const T& defaultValue) override {
    const std::string text = this->Store().GetString(storeKey, "");
    if (text.empty()) return defaultValue;
    return ConvertFromString(text);
  }
  void SetPrefValue(const std::string& storeKey, const T& value) override {
    this->Store().SetString(storeKey, ConvertToString(value));
  }

  // The value of `text`, or 0 when it is not one.
  virtual T ConvertFromString(const std::string& text) = 0;
  virtual std::string ConvertToString(const T& value) { return ToInvariantText(value); }
};

}  // namespace Utils::Persistent::Base
