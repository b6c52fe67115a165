/*
 * Makes AppEntryPoint in two steps: the outer binding defers to a sub-container, whose own binding
 * constructs it from the scene loader and signal bus.
 */
#include "app/app_entry_point_installer.h"

#include "app/app_entry_point.h"

namespace App {

void AppEntryPointInstaller::Install(Kiln::Container& container) {
  container.Bind<AppEntryPoint>().FromSubContainer(InstallEntryPoint).AsSingle().NonLazy();
}

void AppEntryPointInstaller::InstallEntryPoint(Kiln::Container& subContainer) {
  subContainer.Bind<AppEntryPoint>().FromNew<SceneLoader, Kiln::SignalBus>().AsSingle();
}

}  // namespace App
