#pragma once

#include <string>

#include "analytics/analytics_value.h"

namespace Corvel::Analytics::Modules {

// Capabilities of an analytics module. A module is any object; the hub files it under every one
// of these it implements and walks the user-property and event lists only. The interfaces without
// operations are marks.

class IUserIdTracker {
 public:
  virtual ~IUserIdTracker() = default;
};

class IUserPropsTracker {
 public:
  virtual ~IUserPropsTracker() = default;
  virtual void SetUserProperty(const std::string& name, const Value& value) = 0;
};

class IScreensTracker {
 public:
  virtual ~IScreensTracker() = default;
};

class IEventsTracker {
 public:
  virtual ~IEventsTracker() = default;
  // `parameters` and `options` may be null.
  virtual void TrackEvent(const std::string& category, const std::string& action, const ValueMapRef& parameters,
                          const ConstValueMapRef& options) = 0;
};

class INotificationsTracker {
 public:
  virtual ~INotificationsTracker() = default;
};

}  // namespace Corvel::Analytics::Modules
