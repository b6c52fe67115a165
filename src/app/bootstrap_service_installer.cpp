#include "app/bootstrap_service_installer.h"

#include "app/app_bootstrapped_signal.h"
#include "app/bootstrap_service.h"

namespace App {

void BootstrapServiceInstaller::Install(Kiln::Container& container) {
  container.Resolve<Kiln::SignalBus>()->DeclareSignal<AppBootstrappedSignal>(true);
  // The initialize hook is registered by the container itself; binding it as a contract would
  // clash with every other service that has the hook.
  container.Bind<BootstrapService>()
      .As<IBootstrapService>()
      .FromNew<Services::AppSession::IAppSessionService, Services::AppState::IAppStateService,
               Services::RemoteConfig::IRemoteConfigService, Services::Ads::IAdsService,
               Services::Analytics::IAnalyticsService, Services::Settings::ISettingsService,
               Services::Offers::IOffersService, Kiln::SignalBus, Configs::AnalyticsConfig,
               IKestrelBootstrap, IAppsFlyerIdSource>()
      .AsSingle()
      .NonLazy();
}

}  // namespace App
