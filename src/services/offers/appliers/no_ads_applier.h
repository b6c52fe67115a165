#pragma once

#include <memory>

#include "services/ads/ads_service_interface.h"
#include "services/offers/appliers/feature_applier_interface.h"

namespace Services::Offers::Appliers {

// Switches interstitials and the banner off for the rest of the process; the preset value is not
// used.
class NoAdsApplier final : public IFeatureApplier {
 public:
  explicit NoAdsApplier(std::shared_ptr<Ads::IAdsService> adsService) : _adsService(std::move(adsService)) {}

  void SetValue(const std::string&) override {}
  Kiln::Task<void> Apply() override;

 private:
  std::shared_ptr<Ads::IAdsService> _adsService;
};

}  // namespace Services::Offers::Appliers
