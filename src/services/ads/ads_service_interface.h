#pragma once

#include "platform/async/task.h"

namespace Services::Ads {

// Advertising as the rest of the game sees it: interstitial, rewarded and banner ads, a switch
// that turns interstitials and the banner off, and a pause after a rewarded ad during which no
// interstitial is shown.
class IAdsService {
 public:
  virtual ~IAdsService() = default;

  // Interstitial and banner advertising allowed (rewarded ads do not ask).
  virtual bool IsAdsEnabled() const = 0;
  virtual bool IsInterstitialAvailable() = 0;
  virtual bool IsRewardedAvailable() = 0;
  // Reads the pause from the remote configuration, which must be bootstrapped first, then starts
  // the mediation SDK.
  virtual Kiln::Task<void> Bootstrap() = 0;
  // True when an interstitial was shown and dismissed.
  virtual Kiln::Task<bool> TryShowInterstitial() = 0;
  // True when a rewarded ad was shown and earned its reward.
  virtual Kiln::Task<bool> TryShowRewarded() = 0;
  virtual void ShowDebugMenu() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  // Off also hides the banner; on shows nothing by itself.
  virtual void SetAdsEnabled(bool state) = 0;
};

}  // namespace Services::Ads
