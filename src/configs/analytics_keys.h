#pragma once

#include <string>

namespace Configs {

// The keys of the analytics backends for one platform.
struct AnalyticsKeys {
  std::string kestrelApiKey;
  std::string amplitudeApiKey;
  std::string appsFlyerAppId;
  std::string appsFlyerDevKey;
};

}  // namespace Configs
