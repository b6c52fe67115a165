#pragma once

#include "platform/async/task.h"

namespace Services::Ads::Adapters {

// Drives a mediation SDK: starts it, keeps ads loaded, shows them and reports how they ended.
class IAdsAdapter {
 public:
  virtual ~IAdsAdapter() = default;
  virtual Kiln::Task<void> Initialize() = 0;
  virtual Kiln::Task<bool> TryShowInterstitial() = 0;
  virtual bool IsInterstitialAvailable() = 0;
  virtual Kiln::Task<bool> TryShowRewarded() = 0;
  virtual bool IsRewardedAvailable() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowDebugMenu() = 0;
  virtual bool HasUserConsent() = 0;
};

}  // namespace Services::Ads::Adapters
