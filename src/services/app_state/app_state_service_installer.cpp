/*
 * Declares the signals at install time, before the service that fires them can be created, so the
 * signal bus must already be bound. The service's factory gathers the engine's HTTP client, the
 * probe address and a reachability check into the platform object for the connectivity checker.
 */
#include "services/app_state/app_state_service_installer.h"

#include "platform/engine/engine.h"
#include "services/app_state/app_state_service.h"
#include "services/app_state/app_state_settings.h"
#include "services/app_state/app_state_signals.h"

namespace Services::AppState {

void AppStateServiceInstaller::Install(Kiln::Container& container) {
  auto bus = container.Resolve<Kiln::SignalBus>();
  bus->DeclareSignal<Signals::AppStateChangeSignal>(true);
  bus->DeclareSignal<Signals::AppNetworkStatusChangeSignal>(true);
  bus->DeclareSignal<Signals::AppQuitSignal>(true);
  container.Bind<AppStateService>()
      .As<IAppStateService>()
      .FromFactory([](Kiln::Container& c) {
        // The settings are optional: the service is still built when none are bound.
        auto settings = c.TryResolve<AppStateSettings>();
        Kiln::Engine& engine = Kiln::Engine::Current();
        // This holds a pointer to the HTTP client and a reference to the engine, so both must
        // outlive the service.
        Corvel::NetworkStatus::NetworkStatusPlatform platform{
            &engine.Http(), settings ? settings->probeUrl : "", [&engine] { return engine.Device().IsInternetReachable(); }};
        return std::make_shared<AppStateService>(c.Resolve<Kiln::SignalBus>(), std::move(platform));
      })
      .AsSingle();
}

}  // namespace Services::AppState
