#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "configs/ads_units_ids.h"

namespace Configs {

// The mediation SDK key and the ad-unit identifiers of both platforms; the game is built for
// Android and uses that set.
class AdsConfig {
 public:
  AdsConfig(std::string maxSdkKey, AdsUnitsIds androidUnitsIds, AdsUnitsIds iOSUnitsIds)
      : _maxSdkKey(std::move(maxSdkKey)),
        _androidUnitsIds(std::move(androidUnitsIds)),
        _iOSUnitsIds(std::move(iOSUnitsIds)) {}

  // Reads the asset from a JSON file with the members "maxSdkKey", "androidUnitsIds" and
  // "iOSUnitsIds", each set with "rewardedId", "interstitialId" and "bannerId"; every value is a
  // non-empty string. Throws ConfigError naming the file and the member when malformed.
  static std::shared_ptr<AdsConfig> Load(const std::filesystem::path& file);

  const std::string& MAXSdkKey() const { return _maxSdkKey; }
  const AdsUnitsIds& AndroidUnitsIds() const { return _androidUnitsIds; }
  const AdsUnitsIds& IOSUnitsIds() const { return _iOSUnitsIds; }

 private:
  std::string _maxSdkKey;
  AdsUnitsIds _androidUnitsIds;
  AdsUnitsIds _iOSUnitsIds;
};

}  // namespace Configs
