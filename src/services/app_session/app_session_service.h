#pragma once

#include <memory>

#include "platform/di/signal_bus.h"
#include "platform/prefs/preference_store.h"
#include "services/app_session/app_session_service_interface.h"

namespace Services::AppSession {

// The launch count and the last quit time, kept in the preference store across launches.
class AppSessionService : public IAppSessionService {
 public:
  static constexpr const char* kSessionNumber = "APP_SESSION/NUMBER";
  static constexpr const char* kTimeOnQuit = "APP_SESSION/TIME_ON_QUIT";

  AppSessionService(std::shared_ptr<Kiln::SignalBus> signalBus, Kiln::PreferenceStore& store);

  // Listens for the quit, then counts this launch.
  void Bootstrap() override;
  // Throws std::runtime_error, with the stored text, when it is not a decimal integer or lies
  // beyond the range of the clock.
  std::chrono::system_clock::time_point GetLastSessionQuitTime() override;
  int GetSessionNumber() override;

 private:
  void OnQuit();

  std::shared_ptr<Kiln::SignalBus> _signalBus;
  Kiln::PreferenceStore& _store;
  Kiln::Subscription _quitSubscription;
};

}  // namespace Services::AppSession
