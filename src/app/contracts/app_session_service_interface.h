#pragma once

namespace Services::AppSession {

// What the bootstrap sequence needs of the app session service: counting a new session.
class IAppSessionService {
 public:
  virtual ~IAppSessionService() = default;
  virtual void Bootstrap() = 0;
};

}  // namespace Services::AppSession
