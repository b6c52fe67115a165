#pragma once

#include <string>

#include "analytics/analytics_value.h"
#include "platform/async/task.h"

namespace Services::Analytics {

// The application's analytics: started once by the bootstrap sequence; events tracked before
// that are held and delivered, in order, once it has started.
class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;
  // Starts the backends and the session; completes at once.
  virtual Kiln::Task<void> Bootstrap() = 0;
  // `parameters` and `options` may be null; the hub stamps `parameters` itself (a map held until
  // the start is stamped then).
  virtual void TrackEvent(std::string category, std::string action, Corvel::Analytics::ValueMapRef parameters,
                          Corvel::Analytics::ConstValueMapRef options) = 0;
};

}  // namespace Services::Analytics
