#pragma once

#include "platform/async/task.h"

namespace Services::AppState {

// Whether the application has the focus and the device is online, relayed as signals.
class IAppStateService {
 public:
  virtual ~IAppStateService() = default;
  virtual bool HasFocus() const = 0;
  virtual bool HasNetworkConnection() const = 0;
  // The first connectivity test and the watchers; the bootstrap sequence awaits it.
  virtual Kiln::Task<void> Bootstrap() = 0;
  // One probe with a time-out in seconds; its result also becomes the connectivity status.
  virtual Kiln::Task<bool> TestNetworkConnection(int timeout) = 0;
};

}  // namespace Services::AppState
