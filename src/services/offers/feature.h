#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "services/offers/feature_type.h"

namespace Services::Offers {

// One feature of an offer with its preset value, kept as text.
class Feature {
 public:
  FeatureType type = FeatureType::NoAds;

  const std::string& Value() const { return _presettedValue; }
  // Stores the text form of `value`: a string's characters, a number's decimal text, the JSON
  // text of anything else.
  void SetValue(const nlohmann::json& value) { _presettedValue = value.is_string() ? value.get<std::string>() : value.dump(); }

 private:
  std::string _presettedValue;
};

}  // namespace Services::Offers
