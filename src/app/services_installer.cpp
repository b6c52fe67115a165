#include "app/services_installer.h"

#include "app/bootstrap_service_installer.h"
#include "app/scenes/scenes_service_installer.h"
#include "game/game_service_installer.h"
#include "input/input_service_installer.h"
#include "platform/di/signal_bus_installer.h"
#include "services/audio/audio_service_installer.h"
#include "services/settings/settings_service_installer.h"
#include "services/vibration/vibration_service_installer.h"

namespace App {

void ServicesInstaller::Install(Kiln::Container& container) {
  Kiln::SignalBusInstaller::Install(container);
  BootstrapServiceInstaller::Install(container);
  // Rows not bound yet, in their places: AppSessionServiceInstaller, AppStateServiceInstaller,
  // AssetsServiceInstaller, AdsServicesInstaller, AnalyticsServiceInstaller,
  // RemoteConfigServiceInstaller, OffersServiceInstaller, NotificationServiceInstaller.
  Services::Vibration::VibrationServiceInstaller::Install(container);
  Services::Audio::AudioServiceInstaller::Install(container);
  Services::Settings::SettingsServiceInstaller::Install(container);
  App::Input::InputServiceInstaller::Install(container);
  Game::GameServiceInstaller::Install(container);
  ScenesServiceInstaller::Install(container);
}

}  // namespace App
