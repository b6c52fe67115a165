#pragma once

#include "platform/async/task.h"

namespace Services::AppState {

// What the bootstrap sequence needs of the app state service: its first connectivity test and
// watchers, awaited before the sequence goes on.
class IAppStateService {
 public:
  virtual ~IAppStateService() = default;
  virtual Kiln::Task<void> Bootstrap() = 0;
};

}  // namespace Services::AppState
