#pragma once

#include "platform/di/container.h"

namespace Services::Offers {

// Binds IOffersService, single and made at once, to the OffersService of a private container
// that InstallOffersService fills. Needs Ads::IAdsService and Ads::IRemoteConfigSource bound in
// `container` or above it.
struct OffersServiceInstaller {
  static void Install(Kiln::Container& container);
  // FeaturesAppliersFactory (on this container), then OffersService; each single, made at once.
  static void InstallOffersService(Kiln::Container& container);
};

}  // namespace Services::Offers
