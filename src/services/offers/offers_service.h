#pragma once

#include <memory>
#include <vector>

#include "services/ads/ads_service_interface.h"
#include "services/ads/remote_config_source_interface.h"
#include "services/offers/appliers/features_appliers_factory.h"
#include "services/offers/offer.h"
#include "services/offers/offers_service_interface.h"

namespace Services::Offers {

// Reads the offers from the remote value "offers" and lets the player receive one by its
// identifier: a Free offer at once, an Ads offer once a rewarded ad has earned its reward; then
// every feature is applied, side by side. An unreadable "offers" value is logged as an error and
// leaves no offers; so does the remote configuration not being ready. Before Bootstrap there are
// no offers either.
class OffersService final : public IOffersService {
 public:
  static constexpr const char* kOffersKey = "offers";

  OffersService(std::shared_ptr<Ads::IAdsService> adsService,
                std::shared_ptr<Ads::IRemoteConfigSource> remoteConfigService,
                std::shared_ptr<Appliers::FeaturesAppliersFactory> featuresAppliersFactory);

  Kiln::Task<bool> TryReceiveOffer(std::string offerId) override;
  void Bootstrap() override { ParseRemoteConfigValues(); }

 private:
  void ParseRemoteConfigValues();
  // Offers are taken by value: a Bootstrap while the rewarded ad runs replaces the list.
  Kiln::Task<bool> TryReceiveOfferByAds(Offer offer);
  Kiln::Task<void> ReceiveFeatures(Offer offer);

  std::shared_ptr<Ads::IAdsService> _adsService;
  std::shared_ptr<Ads::IRemoteConfigSource> _remoteConfigService;
  std::vector<Offer> _offers;
  std::shared_ptr<Appliers::FeaturesAppliersFactory> _featuresAppliersFactory;
};

}  // namespace Services::Offers
