/*
 * Loads both platforms' analytics keys from one JSON asset, validating each set's members before
 * reading them.
 */
#include "configs/analytics_config.h"

#include "configs/json_asset.h"

namespace Configs {
namespace {

AnalyticsKeys ReadKeys(const JsonValue& value) {
  value.ExpectOnlyMembers({"kestrelApiKey", "amplitudeApiKey", "appsFlyerAppId", "appsFlyerDevKey"});
  // The values fill AnalyticsKeys by position, so their order must match the struct's fields.
  // Braced initialisation evaluates left to right, which also fixes the order in which bad members
  // are reported. Empty keys get no check here.
  return AnalyticsKeys{value.Member("kestrelApiKey").String(), value.Member("amplitudeApiKey").String(),
                       value.Member("appsFlyerAppId").String(), value.Member("appsFlyerDevKey").String()};
}

}  // namespace

std::shared_ptr<AnalyticsConfig> AnalyticsConfig::Load(const std::filesystem::path& file) {
  JsonAsset asset = JsonAsset::Load(file);
  JsonValue root = asset.Root();
  root.ExpectOnlyMembers({"androidAnalyticsKeys", "iOSAnalyticsKeys"});
  // Read in document order, so the first malformed member is the one reported.
  AnalyticsKeys androidKeys = ReadKeys(root.Member("androidAnalyticsKeys"));
  AnalyticsKeys iOSKeys = ReadKeys(root.Member("iOSAnalyticsKeys"));
  return std::make_shared<AnalyticsConfig>(std::move(androidKeys), std::move(iOSKeys));
}

}  // namespace Configs
