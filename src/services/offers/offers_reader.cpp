/*
 * Turns the remote text into Offer values in two stages: the text is parsed as a whole, then
 * ReadOffers walks the array, with ReadOffer handling each element and ReadFeature each of its
 * features. An error in one element leaves ReadOffers as an exception, so a partial list is never
 * returned.
 */
#include "services/offers/offers_reader.h"

#include <stdexcept>

#include "configs/json_asset.h"

namespace Services::Offers {
namespace {

constexpr const char* kSource = "remote value \"offers\"";

Feature ReadFeature(const Configs::JsonValue& value) {
  Feature feature;
  // The enumeration's fixed int32_t base lets it hold an unlisted number such as 7; a switch on
  // the type then matches no case.
  feature.type = static_cast<FeatureType>(value.Member("type").Int());
  if (value.HasMember("Value")) {
    Configs::JsonValue preset = value.Member("Value");
    if (preset.Json().is_null()) preset.Fail("expected a value, found null");
    feature.SetValue(preset.Json());
  }
  return feature;
}

Offer ReadOffer(const Configs::JsonValue& value) {
  Offer offer;
  offer.id = value.Member("id").String();
  offer.type = static_cast<OfferType>(value.Member("type").Int());
  // A missing or null list leaves the optional empty, while [] gives an engaged, empty vector,
  // which passes the feature check on receipt.
  if (value.HasMember("features") && !value.Member("features").Json().is_null()) {
    offer.features.emplace();
    for (const Configs::JsonValue& feature : value.Member("features").Array()) {
      offer.features->push_back(ReadFeature(feature));
    }
  }
  return offer;
}

}  // namespace

std::vector<Offer> ReadOffers(const std::string& text) {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Rethrown so that the message names the remote value as well as the parser's complaint.
    throw std::runtime_error(std::string(kSource) + ": not valid JSON (" + e.what() + ")");
  }
  std::vector<Offer> offers;
  for (const Configs::JsonValue& offer : Configs::JsonValue(document, kSource, "").Array()) {
    offers.push_back(ReadOffer(offer));
  }
  return offers;
}

}  // namespace Services::Offers
