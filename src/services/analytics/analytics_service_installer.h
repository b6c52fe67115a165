#pragma once

#include "platform/di/container.h"

namespace Services::Analytics {

// Binds AnalyticsService under its own type and IAnalyticsService, a single.
struct AnalyticsServiceInstaller {
  static void Install(Kiln::Container& container);
};

}  // namespace Services::Analytics
