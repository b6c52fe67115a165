/*
 * Passes the resolving container to the service, which keeps it by reference for making asset
 * containers; that container must outlive the service.
 */
#include "services/assets/assets_service_installer.h"

#include "services/assets/assets_service.h"

namespace Services::Assets {

void AssetsServiceInstaller::Install(Kiln::Container& container) {
  container.Bind<AssetsService>()
      .As<IAssetsService>()
      .FromFactory([](Kiln::Container& c) { return std::make_shared<AssetsService>(c); })
      .AsSingle();
}

}  // namespace Services::Assets
