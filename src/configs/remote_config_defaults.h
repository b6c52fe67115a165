#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

namespace Configs::RemoteConfig {

// The authored defaults of the remote values the game reads, used where the Prism document has
// no parameter of the key: the pause after a rewarded ad and the list of offers.
class RemoteConfigDefaults {
 public:
  static constexpr int32_t kDefaultInterDelayAfterRewardInSeconds = 30;

  // `offers`: a JSON array of offers in their remote form.
  explicit RemoteConfigDefaults(int32_t interDelayAfterRewardInSeconds = kDefaultInterDelayAfterRewardInSeconds,
                                nlohmann::json offers = nlohmann::json::array());

  // Reads the asset from a JSON file with the members "interDelayAfterRewardInSeconds" (whole
  // seconds, not negative) and "offers" (an array of objects with the members "id", "type" and
  // "features" only, read further by the offers service); either may be left out for its
  // built-in default. Throws ConfigError naming the file and the member when malformed.
  static std::shared_ptr<RemoteConfigDefaults> Load(const std::filesystem::path& file);

  int32_t InterDelayAfterRewardInSeconds() const { return _interDelayAfterRewardInSeconds; }
  const nlohmann::json& Offers() const { return _offers; }

  // The defaults as one JSON object, each member under its own name:
  // "interDelayAfterRewardInSeconds" (an integer), then "offers" (an array).
  const nlohmann::ordered_json& GetDefaults() const { return _defaults; }

 private:
  int32_t _interDelayAfterRewardInSeconds;
  nlohmann::json _offers;
  nlohmann::ordered_json _defaults;
};

}  // namespace Configs::RemoteConfig
