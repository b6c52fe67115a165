#pragma once

#include <memory>

#include "network_status/network_status_checker.h"
#include "platform/core/subscription.h"
#include "platform/di/container.h"
#include "platform/di/lifecycle_hooks.h"
#include "platform/di/signal_bus.h"
#include "services/app_state/app_state_service_interface.h"

namespace Services::AppState {

// Turns the engine's focus changes, the connectivity checker's status changes and the
// application's quit into signals.
class AppStateService : public IAppStateService, public Kiln::ILateDisposable {
 public:
  static constexpr int kRequestTimeout = 5;
  static constexpr int kConnectionTestInterval = 7;
  static constexpr int kFirstTestTimeout = 3;

  AppStateService(std::shared_ptr<Kiln::SignalBus> signalBus, Corvel::NetworkStatus::NetworkStatusPlatform platform);

  bool HasFocus() const override { return _hasFocus; }
  bool HasNetworkConnection() const override { return _hasNetworkConnection; }
  Kiln::Task<void> Bootstrap() override;
  Kiln::Task<bool> TestNetworkConnection(int timeout) override;
  // Stops the checker and the relays.
  void LateDispose() override;

 private:
  // One line a change, so a person can follow the connection in the log.
  static void LogNetworkStatus(bool isConnected);
  void OnStatusChange(bool isConnected);
  void OnFocusChange(bool hasFocus);

  std::shared_ptr<Kiln::SignalBus> _signalBus;
  std::unique_ptr<Corvel::NetworkStatus::NetworkStatusChecker> _networkStatusChecker;
  Corvel::NetworkStatus::NetworkStatusChecker::StatusChangeListener _statusListener;
  Kiln::Subscription _focus;
  bool _hasFocus = false;
  bool _hasNetworkConnection = false;
};

}  // namespace Services::AppState
