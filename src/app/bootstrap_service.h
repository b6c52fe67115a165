/*
 * Declares the service that drives start-up and the collaborators it is given. The container
 * reaches it through IInitializable: its initialize hooks call Initialize, which launches
 * Bootstrap, and Bootstrap in turn runs the three helper steps between calls to the services. The
 * result is announced on the signal bus, not returned, as IBootstrapService offers nothing to call
 * or wait on.
 */
#pragma once

#include <memory>

#include "app/bootstrap_service_interface.h"
#include "configs/analytics_config.h"
#include "services/ads/ads_service_interface.h"
#include "services/analytics/analytics_service_interface.h"
#include "services/app_session/app_session_service_interface.h"
#include "services/app_state/app_state_service_interface.h"
#include "app/contracts/apps_flyer_id_source.h"
#include "app/contracts/kestrel_bootstrap.h"
#include "services/offers/offers_service_interface.h"
#include "services/remote_config/remote_config_service_interface.h"
#include "services/settings/settings_service_interface.h"
#include "platform/async/task.h"
#include "platform/di/lifecycle_hooks.h"
#include "platform/di/signal_bus.h"

namespace App {

// Starts the application's services in a fixed order once the application container is built,
// then fires AppBootstrappedSignal. A failing step ends the sequence there; its error goes to the
// log of unhandled errors and the signal is not fired.
class BootstrapService final : public IBootstrapService, public Kiln::IInitializable {
 public:
  // In frames per second; handed to the frame loop as the first step.
  static constexpr int kTargetFrameRate = 60;

  // Stores the collaborators and starts nothing. `analyticsConfig` must not be null, as its keys
  // are read here. The parameter order has to match the type list that BootstrapServiceInstaller
  // passes to FromNew.
  BootstrapService(std::shared_ptr<Services::AppSession::IAppSessionService> appSessionService,
                   std::shared_ptr<Services::AppState::IAppStateService> appStateService,
                   std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> remoteConfigService,
                   std::shared_ptr<Services::Ads::IAdsService> adsService,
                   std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService,
                   std::shared_ptr<Services::Settings::ISettingsService> settingsService,
                   std::shared_ptr<Services::Offers::IOffersService> offersService,
                   std::shared_ptr<Kiln::SignalBus> signalBus,
                   std::shared_ptr<Configs::AnalyticsConfig> analyticsConfig,
                   std::shared_ptr<IKestrelBootstrap> kestrel,
                   std::shared_ptr<IAppsFlyerIdSource> appsFlyer);

  // Starts Bootstrap() and returns without waiting for it.
  void Initialize() override;

  // Completes after the signal has been fired. No flag records an earlier run, so each call goes
  // through the whole sequence and fires the signal again.
  Kiln::Task<void> Bootstrap();
  void SetProjectSettings();
  // Completes after the Firebase app is created, whether or not the dependency check reported them
  // available.
  Kiln::Task<void> BootstrapFirebase();
  // Installs the AppsFlyer identifier getter, then completes when the SDK core's initialization
  // does.
  Kiln::Task<void> BootstrapKestrel();

 private:
  std::shared_ptr<Services::AppSession::IAppSessionService> _appSessionService;
  std::shared_ptr<Services::AppState::IAppStateService> _appStateService;
  std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> _remoteConfigService;
  std::shared_ptr<Services::Ads::IAdsService> _adsService;
  std::shared_ptr<Services::Analytics::IAnalyticsService> _analyticsService;
  std::shared_ptr<Services::Settings::ISettingsService> _settingsService;
  std::shared_ptr<Services::Offers::IOffersService> _offersService;
  std::shared_ptr<Kiln::SignalBus> _signalBus;
  // Taken from the configuration at construction; the configuration object itself is not kept.
  Configs::AnalyticsKeys _analyticsKeys;
  std::shared_ptr<IKestrelBootstrap> _kestrel;
  std::shared_ptr<IAppsFlyerIdSource> _appsFlyer;
};

}  // namespace App
