/*
 * Registers the advertising services in the container, so that resolving IAdsService builds the
 * service on top of the adapter and the SDK objects.
 */
#include "services/ads/ads_services_installer.h"

#include "services/ads/adapters/applovin_ads_adapter.h"
#include "services/ads/ads_service.h"

namespace Services::Ads {

void AdsServicesInstaller::Install(Kiln::Container& container) {
  container.Bind<Kiln::Max::MaxSdk>()
      .FromFactory([](Kiln::Container& c) {
        auto settings = c.TryResolve<Kiln::Max::MaxSdkSettings>();
        return std::make_shared<Kiln::Max::MaxSdk>(settings ? *settings : Kiln::Max::MaxSdkSettings{});
      })
      .AsSingle();
  container.Bind<Kiln::Facebook::FacebookSdk>().AsSingle();
  // The types in FromNew follow the parameter order of the adapter's constructor.
  container.Bind<Adapters::ApplovinAdsAdapter>()
      .WithoutSelf()
      .As<Adapters::IAdsAdapter>()
      .FromNew<Configs::AdsConfig, IAnalyticsEvents, Kiln::Max::MaxSdk>()
      .AsSingle();
  container.Bind<AdsService>()
      .As<IAdsService>()
      .FromFactory([](Kiln::Container& c) {
        // AdsService keeps a reference to this frame loop, so the loop must exist when the factory
        // runs and outlive the service.
        return std::make_shared<AdsService>(c.Resolve<Adapters::IAdsAdapter>(), c.Resolve<IRemoteConfigSource>(),
                                            c.Resolve<Kiln::Facebook::FacebookSdk>(), *Kiln::FrameLoop::Current());
      })
      .AsSingle();
}

}  // namespace Services::Ads
