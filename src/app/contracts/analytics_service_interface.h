#pragma once

#include "platform/async/task.h"

namespace Services::Analytics {

// What the bootstrap sequence needs of the analytics service: starting it.
class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;
  virtual Kiln::Task<void> Bootstrap() = 0;
};

}  // namespace Services::Analytics
