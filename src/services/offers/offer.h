#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/offers/feature.h"
#include "services/offers/offer_type.h"

namespace Services::Offers {

// A bundle of features the player can receive. `features` is none when the remote value had no
// "features" member or a null one: such an offer cannot be received.
struct Offer {
  std::string id;
  OfferType type = OfferType::Free;
  std::optional<std::vector<Feature>> features;
};

}  // namespace Services::Offers
