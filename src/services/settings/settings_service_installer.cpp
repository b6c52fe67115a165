#include "services/settings/settings_service_installer.h"

#include <memory>

#include "platform/engine/engine.h"
#include "services/settings/settings_service.h"

namespace Services::Settings {

void SettingsServiceInstaller::Install(Platform::Container& container) {
  container.Bind<SettingsService>()
      .As<ISettingsService>()
      .WithoutSelf()
      .FromFactory([](Platform::Container& c) {
        return std::make_shared<SettingsService>(c.Resolve<Vibration::IVibrationService>(),
                                                 c.Resolve<Audio::IAudioService>(),
                                                 Platform::Engine::Current().Prefs());
      })
      .AsSingle()
      .NonLazy();
}

}  // namespace Services::Settings
