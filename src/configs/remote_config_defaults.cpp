/*
 * Holds the fallbacks for two remote values, both as plain members and as one JSON object built
 * once in the constructor. Load starts from the built-in values and replaces those the file gives.
 */
#include "configs/remote_config_defaults.h"

#include "configs/json_asset.h"

namespace Configs::RemoteConfig {

RemoteConfigDefaults::RemoteConfigDefaults(int32_t interDelayAfterRewardInSeconds, nlohmann::json offers)
    : _interDelayAfterRewardInSeconds(interDelayAfterRewardInSeconds), _offers(std::move(offers)) {
  _defaults["interDelayAfterRewardInSeconds"] = _interDelayAfterRewardInSeconds;
  // Reads the member, because the parameter of the same purpose has already been moved from.
  _defaults["offers"] = _offers;
}

std::shared_ptr<RemoteConfigDefaults> RemoteConfigDefaults::Load(const std::filesystem::path& file) {
  const JsonAsset asset = JsonAsset::Load(file);
  const JsonValue root = asset.Root();
  root.ExpectOnlyMembers({"interDelayAfterRewardInSeconds", "offers"});
  int32_t delay = kDefaultInterDelayAfterRewardInSeconds;
  if (root.HasMember("interDelayAfterRewardInSeconds")) {
    const JsonValue value = root.Member("interDelayAfterRewardInSeconds");
    delay = value.Int();
    if (delay < 0) value.Fail("expected a number of seconds, not negative");
  }
  nlohmann::json offers = nlohmann::json::array();
  if (root.HasMember("offers")) {
    const JsonValue value = root.Member("offers");
    // Checks only that each offer is an object without extra members; none of the three has to be
    // present here.
    for (const JsonValue& offer : value.Array()) offer.ExpectOnlyMembers({"id", "type", "features"});
    offers = value.Json();
  }
  return std::make_shared<RemoteConfigDefaults>(delay, std::move(offers));
}

}  // namespace Configs::RemoteConfig
