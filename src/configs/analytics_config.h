#pragma once

#include <filesystem>
#include <memory>

#include "configs/analytics_keys.h"

namespace Configs {

// The analytics keys of both platforms; the game is built for Android and uses that set.
class AnalyticsConfig {
 public:
  AnalyticsConfig(AnalyticsKeys androidKeys, AnalyticsKeys iOSKeys)
      : _androidAnalyticsKeys(std::move(androidKeys)), _iOSAnalyticsKeys(std::move(iOSKeys)) {}

  // Reads the asset from a JSON file with the members "androidAnalyticsKeys" and
  // "iOSAnalyticsKeys"; throws ConfigError naming the file and the member when malformed.
  static std::shared_ptr<AnalyticsConfig> Load(const std::filesystem::path& file);

  const AnalyticsKeys& AndroidAnalyticsKeys() const { return _androidAnalyticsKeys; }
  const AnalyticsKeys& IOSAnalyticsKeys() const { return _iOSAnalyticsKeys; }

 private:
  AnalyticsKeys _androidAnalyticsKeys;
  AnalyticsKeys _iOSAnalyticsKeys;
};

}  // namespace Configs
