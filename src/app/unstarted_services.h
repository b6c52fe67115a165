#pragma once

#include "app/contracts/ads_service_interface.h"
#include "app/contracts/offers_service_interface.h"
#include "app/contracts/remote_config_service_interface.h"
#include "platform/di/container.h"

namespace App {

// The remote-configuration, advertising and offers services as they stand before they are
// started, which is all the bootstrap sequence holds of them, bound at their rows of the
// composition until the services themselves are composed there.
class UnstartedRemoteConfigService final : public Services::RemoteConfig::IRemoteConfigService {};
class UnstartedAdsService final : public Services::Ads::IAdsService {};
class UnstartedOffersService final : public Services::Offers::IOffersService {};

struct UnstartedServicesInstaller {
  static void InstallAds(Kiln::Container& container);
  static void InstallRemoteConfig(Kiln::Container& container);
  static void InstallOffers(Kiln::Container& container);
};

}  // namespace App
