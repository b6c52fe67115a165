#include "app/services_installer.h"

#include "app/bootstrap_service_installer.h"
#include "app/scenes/scenes_service_installer.h"
#include "game/game_service_installer.h"
#include "platform/di/signal_bus_installer.h"

namespace App {

void ServicesInstaller::Install(::Platform::Container& container) {
  ::Platform::SignalBusInstaller::Install(container);
  BootstrapServiceInstaller::Install(container);
  // Rows not bound yet, in their places: AppSessionServiceInstaller, AppStateServiceInstaller,
  // AssetsServiceInstaller, AdsServicesInstaller, AnalyticsServiceInstaller,
  // RemoteConfigServiceInstaller, OffersServiceInstaller, NotificationServiceInstaller,
  // VibrationServiceInstaller, AudioServiceInstaller, SettingsServiceInstaller,
  // InputServiceInstaller.
  Game::GameServiceInstaller::Install(container);
  ScenesServiceInstaller::Install(container);
}

}  // namespace App
