/*
 * Binds the session service through a factory because its preference store comes from the current
 * engine, not from the container; the engine must exist when the service is created.
 */
#include "services/app_session/app_session_service_installer.h"

#include "platform/engine/engine.h"
#include "services/app_session/app_session_service.h"

namespace Services::AppSession {

void AppSessionServiceInstaller::Install(Kiln::Container& container) {
  container.Bind<AppSessionService>()
      .As<IAppSessionService>()
      .FromFactory([](Kiln::Container& c) {
        return std::make_shared<AppSessionService>(c.Resolve<Kiln::SignalBus>(), Kiln::Engine::Current().Prefs());
      })
      .AsSingle();
}

}  // namespace Services::AppSession
