#pragma once

#include <string>

namespace Services::Ads {

// The call advertising makes on the analytics service: TrackEvent(category, action) with null
// parameters and options.
class IAnalyticsEvents {
 public:
  virtual ~IAnalyticsEvents() = default;
  virtual void TrackEvent(const std::string& category, const std::string& action) = 0;
};

}  // namespace Services::Ads
