/*
 * Wires touch input to the input service within one container.
 */
#include "input/input_service_installer.h"

#include "input/input_service.h"
#include "input/touch_input_events_provider.h"

namespace App::Input {

void InputServiceInstaller::Install(Kiln::Container& container) {
  container.Bind<TouchInputEventsProvider>()
      .As<IInputEventsProvider>()
      .As<Kiln::ITickable>()
      .FromFactory([](Kiln::Container&) {
        return std::make_shared<TouchInputEventsProvider>(Kiln::Input::Current());
      })
      .AsSingle()
      .NonLazy();
  // The service's constructor takes the provider by interface, so another source can be bound
  // above without changing this line. Eager creation connects the handlers before anyone asks for
  // the service.
  container.Bind<InputService>().As<IInputService>().FromNew<IInputEventsProvider>().AsSingle().NonLazy();
}

}  // namespace App::Input
