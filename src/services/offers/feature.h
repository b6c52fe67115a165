#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/json/json_writer.h"
#include "services/offers/feature_type.h"

namespace Services::Offers {

// One feature of an offer with its preset value, kept as text.
class Feature {
 public:
  FeatureType type = FeatureType::NoAds;

  const std::string& Value() const { return _presettedValue; }
  // Stores the text form of `value`: a string's characters, a number's decimal text, the compact
  // JSON text of anything else (written without recursion: the value comes from the network).
  void SetValue(const nlohmann::json& value) {
    _presettedValue = value.is_string() ? value.get<std::string>() : Kiln::WriteJson(value);
  }

 private:
  std::string _presettedValue;
};

}  // namespace Services::Offers
