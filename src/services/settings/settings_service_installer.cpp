/*
 * Builds the settings service from two container services and the engine's preference store,
 * exposing it by its interface alone.
 */
#include "services/settings/settings_service_installer.h"

#include <memory>

#include "platform/engine/engine.h"
#include "services/settings/settings_service.h"

namespace Services::Settings {

void SettingsServiceInstaller::Install(Kiln::Container& container) {
  container.Bind<SettingsService>()
      .As<ISettingsService>()
      .WithoutSelf()
      .FromFactory([](Kiln::Container& c) {
        // The preference store comes from the running engine, not from the container, so an engine
        // must be current when this runs.
        return std::make_shared<SettingsService>(c.Resolve<Vibration::IVibrationService>(),
                                                 c.Resolve<Audio::IAudioService>(),
                                                 Kiln::Engine::Current().Prefs());
      })
      .AsSingle()
      .NonLazy();
}

}  // namespace Services::Settings
