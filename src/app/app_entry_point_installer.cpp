#include "app/app_entry_point_installer.h"

#include "app/app_entry_point.h"

namespace App {

void AppEntryPointInstaller::Install(::Platform::Container& container) {
  container.Bind<AppEntryPoint>().FromSubContainer(InstallEntryPoint).AsSingle().NonLazy();
}

void AppEntryPointInstaller::InstallEntryPoint(::Platform::Container& subContainer) {
  subContainer.Bind<AppEntryPoint>().FromNew<SceneLoader, ::Platform::SignalBus>().AsSingle();
}

}  // namespace App
