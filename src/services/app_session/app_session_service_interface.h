#pragma once

#include <chrono>

namespace Services::AppSession {

// Counts the application's launches and remembers when it last quit.
class IAppSessionService {
 public:
  virtual ~IAppSessionService() = default;
  virtual void Bootstrap() = 0;
  // When the application last quit; now when it never did.
  virtual std::chrono::system_clock::time_point GetLastSessionQuitTime() = 0;
  virtual int GetSessionNumber() = 0;
};

}  // namespace Services::AppSession
