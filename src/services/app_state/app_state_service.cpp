/*
 * Relays focus, connectivity and quit to the signal bus and keeps the latest focus and connection
 * values for the getters. Bootstrap awaits a first probe, then attaches the status listener,
 * starts the checker and hooks the quit and the focus. LateDispose detaches the checker and the
 * focus, while the quit handler stays with its scene object.
 */
#include "services/app_state/app_state_service.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"
#include "services/app_state/app_state_signals.h"
#include "services/app_state/utils/app_quit_event_provider.h"

namespace Services::AppState {

// Members are initialised in the order the header declares them, not in the order of this list:
// the checker must stay declared above _hasNetworkConnection, which reads it.
AppStateService::AppStateService(std::shared_ptr<Kiln::SignalBus> signalBus,
                                 Corvel::NetworkStatus::NetworkStatusPlatform platform)
    : _signalBus(std::move(signalBus)),
      _networkStatusChecker(std::make_unique<Corvel::NetworkStatus::NetworkStatusChecker>(
          kRequestTimeout, kConnectionTestInterval, std::move(platform))),
      _statusListener(std::make_shared<std::function<void(bool)>>([this](bool connected) { OnStatusChange(connected); })),
      _hasFocus(Kiln::Engine::Current().Application().IsFocused()),
      _hasNetworkConnection(_networkStatusChecker->IsConnected()) {}

Kiln::Task<void> AppStateService::Bootstrap() {
  // The first result becomes the status without a signal: nobody listens yet.
  _hasNetworkConnection = co_await _networkStatusChecker->TestActualConnection(kFirstTestTimeout);
  LogNetworkStatus(_hasNetworkConnection);
  _networkStatusChecker->AddStatusChangeListener(_statusListener);
  _networkStatusChecker->Start();
  // The quit reaches the service through a component on an object of its own, for the whole run.
  Kiln::GameObject& holder =
      Kiln::GameObject::Create("AppQuitEventProvider", Kiln::Engine::Current().Scenes().PersistentScene());
  // The handler captures the bus, not the service, so it stays valid even when the service is
  // destroyed before the scene object.
  holder.AddComponent<Utils::AppQuitEventProvider>().SetAppQuitHandler(
      [bus = _signalBus] { bus->Fire(Signals::AppQuitSignal{}); });
  _focus = Kiln::Engine::Current().Application().OnFocusChanged([this](bool hasFocus) { OnFocusChange(hasFocus); });
}

Kiln::Task<bool> AppStateService::TestNetworkConnection(int timeout) {
  // The result is not written to _hasNetworkConnection here; once Bootstrap is past its probe,
  // only OnStatusChange sets that field.
  co_return co_await _networkStatusChecker->TestActualConnection(timeout);
}

// The status listener and the focus callback both capture this, so they must be detached before
// the service is destroyed.
void AppStateService::LateDispose() {
  _networkStatusChecker->Stop();
  _networkStatusChecker->RemoveStatusChangeListener(_statusListener);
  _focus.Reset();
}

void AppStateService::LogNetworkStatus(bool isConnected) {
  Kiln::Log::Info(std::string("Network status: ") + (isConnected ? "connected" : "not connected"));
}

void AppStateService::OnStatusChange(bool isConnected) {
  // Set before the signal is fired, so a subscriber that calls HasNetworkConnection from its
  // handler reads the new value.
  _hasNetworkConnection = isConnected;
  LogNetworkStatus(isConnected);
  _signalBus->Fire(Signals::AppNetworkStatusChangeSignal{isConnected});
}

void AppStateService::OnFocusChange(bool hasFocus) {
  _hasFocus = hasFocus;
  _signalBus->Fire(Signals::AppStateChangeSignal{hasFocus});
}

}  // namespace Services::AppState
