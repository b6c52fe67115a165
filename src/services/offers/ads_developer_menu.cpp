/*
 * Turns text commands into calls on the ads and offers services. Interstitials, rewarded ads and
 * offers go through Execute, whether started by their own method or by Run, and Report awaits them
 * and logs the result. Banner and debug-menu commands are direct calls that skip Report.
 */
#include "services/offers/ads_developer_menu.h"

#include <exception>

#include "platform/core/log.h"

namespace Services::Offers {
namespace {

constexpr const char* kOfferCommand = "offer ";

// A std::exception from the awaited operation ends here as a log line, so callers may forget the
// task. `what` is taken by value because it is read again after the await, when the caller's
// temporaries may be gone.
Kiln::Task<void> Report(std::string what, Kiln::Task<bool> operation) {
  try {
    const bool result = co_await std::move(operation);
    Kiln::Log::Info("Developer menu: " + what + ": " + (result ? "true" : "false"));
  } catch (const std::exception& error) {
    Kiln::Log::Error("Developer menu: " + what + " failed: " + error.what());
  }
}

}  // namespace

void AdsDeveloperMenu::ShowInterstitial() { Execute("interstitial").Forget(); }

void AdsDeveloperMenu::ShowRewarded() { Execute("rewarded").Forget(); }

void AdsDeveloperMenu::ReceiveOffer(std::string offerId) { Execute(kOfferCommand + offerId).Forget(); }

bool AdsDeveloperMenu::IsCommand(const std::string& command) {
  for (const char* plain : {"interstitial", "rewarded", "banner", "hide-banner", "debug-menu"}) {
    if (command == plain) return true;
  }
  // The prefix includes its space, and an identifier must follow: "offer x" (7 characters against
  // 6) passes, while "offer " and "offer" do not.
  return command.starts_with(kOfferCommand) && command.size() > std::string(kOfferCommand).size();
}

// Text that is no command also gives true, so validity has to be asked of IsCommand.
bool AdsDeveloperMenu::IsReady(const std::string& command) const {
  if (command == "interstitial") return _adsService->IsInterstitialAvailable();
  if (command == "rewarded") return _adsService->IsRewardedAvailable();
  return true;
}

bool AdsDeveloperMenu::Run(const std::string& command) {
  if (!IsCommand(command)) return false;
  // The task is not awaited: the true below means accepted, not succeeded.
  Execute(command).Forget();
  return true;
}

Kiln::Task<void> AdsDeveloperMenu::Execute(std::string command) {
  if (command == "interstitial") {
    co_await Report("interstitial", _adsService->TryShowInterstitial());
  } else if (command == "rewarded") {
    co_await Report("rewarded ad", _adsService->TryShowRewarded());
  } else if (command == "banner") {
    ShowBanner();
  } else if (command == "hide-banner") {
    HideBanner();
  } else if (command == "debug-menu") {
    ShowDebugMenu();
  } else if (IsCommand(command)) {
    // Everything after the prefix is the identifier, spaces included: "offer a b" asks for "a b".
    const std::string offerId = command.substr(std::string(kOfferCommand).size());
    co_await Report("offer " + offerId, _offersService->TryReceiveOffer(offerId));
  } else {
    Kiln::Log::Error("Developer menu: no command \"" + command + "\"");
  }
}

}  // namespace Services::Offers
