#pragma once

#include <cstdint>

namespace Services::Offers {

// What a feature of an offer does: NoAds switches interstitials and the banner off.
enum class FeatureType : int32_t { NoAds = 0 };

}  // namespace Services::Offers
