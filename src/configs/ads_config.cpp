#include "configs/ads_config.h"

#include "configs/json_asset.h"

namespace Configs {
namespace {

// An empty identifier would only show up later as ads that never load.
std::string Identifier(const JsonValue& value) {
  std::string text = value.String();
  if (text.empty()) value.Fail("expected a non-empty identifier");
  return text;
}

AdsUnitsIds ReadUnitsIds(const JsonValue& value) {
  value.ExpectOnlyMembers({"rewardedId", "interstitialId", "bannerId"});
  return AdsUnitsIds{Identifier(value.Member("rewardedId")), Identifier(value.Member("interstitialId")),
                     Identifier(value.Member("bannerId"))};
}

}  // namespace

std::shared_ptr<AdsConfig> AdsConfig::Load(const std::filesystem::path& file) {
  JsonAsset asset = JsonAsset::Load(file);
  JsonValue root = asset.Root();
  root.ExpectOnlyMembers({"maxSdkKey", "androidUnitsIds", "iOSUnitsIds"});
  // Read in document order, so the first malformed member is the one reported.
  std::string maxSdkKey = Identifier(root.Member("maxSdkKey"));
  AdsUnitsIds androidUnitsIds = ReadUnitsIds(root.Member("androidUnitsIds"));
  AdsUnitsIds iOSUnitsIds = ReadUnitsIds(root.Member("iOSUnitsIds"));
  return std::make_shared<AdsConfig>(std::move(maxSdkKey), std::move(androidUnitsIds), std::move(iOSUnitsIds));
}

}  // namespace Configs
