#pragma once

#include <memory>
#include <string>

#include "services/ads/ads_service_interface.h"
#include "services/offers/offers_service_interface.h"

namespace Services::Offers {

// The developers' shortcuts to advertising and offers, for a key or a command-line flag. Each
// operation starts at once and logs its outcome ("Developer menu: rewarded ad: true"); a failure
// is logged as an error.
class AdsDeveloperMenu {
 public:
  AdsDeveloperMenu(std::shared_ptr<Ads::IAdsService> adsService, std::shared_ptr<IOffersService> offersService)
      : _adsService(std::move(adsService)), _offersService(std::move(offersService)) {}

  void ShowInterstitial();
  void ShowRewarded();
  void ShowBanner() { _adsService->ShowBanner(); }
  void HideBanner() { _adsService->HideBanner(); }
  void ShowDebugMenu() { _adsService->ShowDebugMenu(); }
  void ReceiveOffer(std::string offerId);

  // Runs one command: "interstitial", "rewarded", "banner", "hide-banner", "debug-menu" or
  // "offer <id>". False (and nothing run) for any other text.
  bool Run(const std::string& command);

 private:
  std::shared_ptr<Ads::IAdsService> _adsService;
  std::shared_ptr<IOffersService> _offersService;
};

}  // namespace Services::Offers
