#pragma once

#include <string>

namespace Configs {

// The ad-unit identifiers of one platform.
struct AdsUnitsIds {
  std::string rewardedId;
  std::string interstitialId;
  std::string bannerId;
};

}  // namespace Configs
