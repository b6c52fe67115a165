/*
 * Splits the bindings over two containers: the outer one exposes the interface alone, while the
 * private one holds the concrete service and the appliers factory. That keeps the factory an
 * internal detail of the offers.
 */
#include "services/offers/offers_service_installer.h"

#include "services/offers/offers_service.h"

namespace Services::Offers {

void OffersServiceInstaller::Install(Kiln::Container& container) {
  container.Bind<OffersService>()
      .WithoutSelf()
      .As<IOffersService>()
      .FromSubContainer(InstallOffersService)
      .AsSingle()
      .NonLazy();
}

void OffersServiceInstaller::InstallOffersService(Kiln::Container& container) {
  // The factory stores `c` by reference and resolves from it at each Create, so the container must
  // live as long as the factory.
  container.Bind<Appliers::FeaturesAppliersFactory>()
      .FromFactory([](Kiln::Container& c) { return std::make_shared<Appliers::FeaturesAppliersFactory>(c); })
      .AsSingle()
      .NonLazy();
  container.Bind<OffersService>()
      .FromNew<Ads::IAdsService, Ads::IRemoteConfigSource, Appliers::FeaturesAppliersFactory>()
      .AsSingle()
      .NonLazy();
}

}  // namespace Services::Offers
