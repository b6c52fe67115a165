/*
 * Binds the scene service under its interface alone, constructed from the container's SceneLoader.
 */
#include "app/scenes/scenes_service_installer.h"

#include "app/scenes/scenes_service.h"

namespace App {

void ScenesServiceInstaller::Install(Kiln::Container& container) {
  container.Bind<ScenesService>().As<IScenesService>().WithoutSelf().FromNew<SceneLoader>().AsSingle();
}

}  // namespace App
