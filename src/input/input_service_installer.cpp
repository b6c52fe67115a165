#include "input/input_service_installer.h"

#include "input/input_service.h"
#include "input/touch_input_events_provider.h"

namespace App::Input {

void InputServiceInstaller::Install(::Platform::Container& container) {
  container.Bind<TouchInputEventsProvider>()
      .As<IInputEventsProvider>()
      .As<::Platform::ITickable>()
      .FromFactory([](::Platform::Container&) {
        return std::make_shared<TouchInputEventsProvider>(::Platform::Input::Current());
      })
      .AsSingle()
      .NonLazy();
  container.Bind<InputService>().As<IInputService>().FromNew<IInputEventsProvider>().AsSingle().NonLazy();
}

}  // namespace App::Input
