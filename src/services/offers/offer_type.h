#pragma once

#include <cstdint>

namespace Services::Offers {

// How an offer is received: by watching a rewarded ad, or at once.
enum class OfferType : int32_t { Ads = 1, Free = 2 };

}  // namespace Services::Offers
