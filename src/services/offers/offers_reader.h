#pragma once

#include <string>
#include <vector>

#include "services/offers/offer.h"

namespace Services::Offers {

// Reads the remote value "offers": a JSON array of objects with "id" (string), "type" (integer)
// and "features" (array, missing or null), each feature an object with "type" (integer) and
// "Value" (any JSON value but null; missing reads as empty). Other members are not read; type
// numbers outside the enumerations are kept. Anything else throws an error naming the member.
std::vector<Offer> ReadOffers(const std::string& text);

}  // namespace Services::Offers
