#include "services/offers/ads_developer_menu.h"

#include <exception>

#include "platform/core/log.h"

namespace Services::Offers {
namespace {

constexpr const char* kOfferCommand = "offer ";

Kiln::Task<void> Report(std::string what, Kiln::Task<bool> operation) {
  try {
    const bool result = co_await std::move(operation);
    Kiln::Log::Info("Developer menu: " + what + ": " + (result ? "true" : "false"));
  } catch (const std::exception& error) {
    Kiln::Log::Error("Developer menu: " + what + " failed: " + error.what());
  }
}

}  // namespace

void AdsDeveloperMenu::ShowInterstitial() { Report("interstitial", _adsService->TryShowInterstitial()).Forget(); }

void AdsDeveloperMenu::ShowRewarded() { Report("rewarded ad", _adsService->TryShowRewarded()).Forget(); }

void AdsDeveloperMenu::ReceiveOffer(std::string offerId) {
  Report("offer " + offerId, _offersService->TryReceiveOffer(offerId)).Forget();
}

bool AdsDeveloperMenu::Run(const std::string& command) {
  if (command == "interstitial") ShowInterstitial();
  else if (command == "rewarded") ShowRewarded();
  else if (command == "banner") ShowBanner();
  else if (command == "hide-banner") HideBanner();
  else if (command == "debug-menu") ShowDebugMenu();
  else if (command.starts_with(kOfferCommand) && command.size() > std::string(kOfferCommand).size()) {
    ReceiveOffer(command.substr(std::string(kOfferCommand).size()));
  } else {
    return false;
  }
  return true;
}

}  // namespace Services::Offers
