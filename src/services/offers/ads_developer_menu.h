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
  // Runs one command to its end (an ad until it has closed, an offer until it is received or
  // refused) and logs its outcome; an unknown command is logged as an error.
  Kiln::Task<void> Execute(std::string command);
  // Whether an ad the command shows has loaded (true for the other commands).
  bool IsReady(const std::string& command) const;
  // Whether Run takes `command`.
  static bool IsCommand(const std::string& command);

 private:
  std::shared_ptr<Ads::IAdsService> _adsService;
  std::shared_ptr<IOffersService> _offersService;
};

}  // namespace Services::Offers
