/*
 * Binds each placeholder service in a method of its own, so a composition can put each at its own
 * row.
 */
#include "app/unstarted_services.h"

namespace App {

void UnstartedServicesInstaller::InstallAds(Kiln::Container& container) {
  container.Bind<UnstartedAdsService>().As<Services::Ads::IAdsService>().AsSingle();
}

void UnstartedServicesInstaller::InstallRemoteConfig(Kiln::Container& container) {
  container.Bind<UnstartedRemoteConfigService>().As<Services::RemoteConfig::IRemoteConfigService>().AsSingle();
}

// Unlike the other two, this single is created without waiting for a request, because of NonLazy.
void UnstartedServicesInstaller::InstallOffers(Kiln::Container& container) {
  container.Bind<UnstartedOffersService>().As<Services::Offers::IOffersService>().AsSingle().NonLazy();
}

}  // namespace App
