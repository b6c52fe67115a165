/*
 * Composes the application container by running the service installers in turn on the same
 * container. Two bindings are made directly: the adapter that carries advertising events to
 * analytics, and the starter that is created without being asked for. Constructor arguments are
 * named as types in FromNew and looked up when an object is created, so a binding may refer to a
 * service whose installer runs further down.
 */
#include "app/services_installer.h"

#include "app/analytics_events_adapter.h"
#include "app/bootstrap_ports_installer.h"
#include "app/bootstrap_service_installer.h"
#include "app/scenes/scenes_service_installer.h"
#include "app/late_services_starter.h"
#include "game/game_service_installer.h"
#include "input/input_service_installer.h"
#include "platform/di/signal_bus_installer.h"
#include "services/ads/ads_services_installer.h"
#include "services/analytics/analytics_service_installer.h"
#include "services/app_session/app_session_service_installer.h"
#include "services/app_state/app_state_service_installer.h"
#include "services/assets/assets_service_installer.h"
#include "services/audio/audio_service_installer.h"
#include "services/notifications/notification_service_installer.h"
#include "services/offers/offers_service_installer.h"
#include "services/remote_config/remote_config_service_installer.h"
#include "services/settings/settings_service_installer.h"
#include "services/vibration/vibration_service_installer.h"

namespace App {

void ServicesInstaller::Install(Kiln::Container& container) {
  // LateServicesStarter, bound at the end, takes the signal bus as its first constructor argument.
  Kiln::SignalBusInstaller::Install(container);
  BootstrapServiceInstaller::Install(container);
  BootstrapPortsInstaller::Install(container);
  Services::AppSession::AppSessionServiceInstaller::Install(container);
  Services::AppState::AppStateServiceInstaller::Install(container);
  Services::Assets::AssetsServiceInstaller::Install(container);
  // Advertising reports to the analytics service bound below it.
  container.Bind<AnalyticsEventsAdapter>()
      .As<Services::Ads::IAnalyticsEvents>()
      .FromNew<Services::Analytics::IAnalyticsService>()
      .AsSingle();
  Services::Ads::AdsServicesInstaller::Install(container);
  // AnalyticsEventsAdapter depends on IAnalyticsService, so this has to run before anything
  // resolves IAnalyticsEvents; coming after the adapter's own binding does no harm.
  Services::Analytics::AnalyticsServiceInstaller::Install(container);
  Services::RemoteConfig::RemoteConfigServiceInstaller::Install(container);
  // Remote configuration takes two calls, one for the service and a separate one for its source;
  // dropping either leaves the composition incomplete.
  Services::RemoteConfig::RemoteConfigServiceInstaller::InstallRemoteConfigSource(container);
  Services::Offers::OffersServiceInstaller::Install(container);
  Services::Notifications::NotificationServiceInstaller::Install(container);
  Services::Vibration::VibrationServiceInstaller::Install(container);
  Services::Audio::AudioServiceInstaller::Install(container);
  Services::Settings::SettingsServiceInstaller::Install(container);
  App::Input::InputServiceInstaller::Install(container);
  Game::GameServiceInstaller::Install(container);
  // ScenesService is constructed from a SceneLoader, which needs its own binding in the container
  // by the time IScenesService is first resolved.
  ScenesServiceInstaller::Install(container);
  // Not a service of its own: the glue that starts rows 8, 6 and 9 once the bootstrap is done.
  container.Bind<LateServicesStarter>()
      .FromNew<Kiln::SignalBus, Services::RemoteConfig::IRemoteConfigService, Services::Ads::IAdsService,
               Services::Offers::IOffersService>()
      .AsSingle()
      .NonLazy();
}

}  // namespace App
