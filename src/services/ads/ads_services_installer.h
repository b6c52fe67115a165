#pragma once

#include "platform/di/container.h"

namespace Services::Ads {

// Binds, each as a single instance: the stand-ins of the mediation SDK (made with the
// Kiln::Max::MaxSdkSettings bound in the container, or the defaults) and of the Facebook SDK under
// their own types; ApplovinAdsAdapter under IAdsAdapter only; then AdsService under its own type
// and IAdsService. Needs Configs::AdsConfig, IAnalyticsEvents and IRemoteConfigSource bound in
// `container` or above it, and a running frame loop.
struct AdsServicesInstaller {
  static void Install(Kiln::Container& container);
};

}  // namespace Services::Ads
