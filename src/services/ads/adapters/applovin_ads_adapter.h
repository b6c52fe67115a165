#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "configs/ads_config.h"
#include "platform/async/completion_source.h"
#include "platform/core/subscription.h"
#include "platform/scene/lifetime_token.h"
#include "platform/vendor/ads/max_sdk.h"
#include "services/ads/adapters/ads_adapter_interface.h"
#include "services/ads/analytics_events_interface.h"

namespace Services::Ads::Adapters {

// Drives the AppLovin MAX mediation SDK: starts it with the Android ad units of the configuration,
// keeps one interstitial and one rewarded ad loaded (a failed load is retried after a wait that
// grows with the consecutive failures, counted in game time), shows them, turns the SDK's
// callbacks into the results of the show requests, and reports every step to the log and to
// analytics.
//
// A show request replaces the pending completion of its format; the replaced one then completes
// with false, so its caller is never left waiting.
class ApplovinAdsAdapter final : public IAdsAdapter {
 public:
  static constexpr int kMaxLoadWaitSeconds = 60;

  ApplovinAdsAdapter(std::shared_ptr<Configs::AdsConfig> config, std::shared_ptr<IAnalyticsEvents> analyticsService,
                     std::shared_ptr<Kiln::Max::MaxSdk> sdk);

  // Completes when the SDK reports that it is initialized; a second call only waits for that.
  Kiln::Task<void> Initialize() override;
  Kiln::Task<bool> TryShowInterstitial() override;
  bool IsInterstitialAvailable() override;
  Kiln::Task<bool> TryShowRewarded() override;
  bool IsRewardedAvailable() override;
  void ShowBanner() override;
  void HideBanner() override;
  void ShowDebugMenu() override;
  bool HasUserConsent() override;

  // The wait before a load that follows `failedLoads` consecutive failures: min(n², 60) seconds.
  static int LoadWaitMs(int failedLoads);

 private:
  using Completion = std::optional<Kiln::CompletionSource<bool>>;

  void OnSdkInitialized();
  void SubscribeInterstitialCallbacks();
  void SubscribeRewardedCallbacks();
  void LoadInterstitial();
  void LoadRewarded();
  void InitializeBanner();
  // Runs `load` at once after no failure, otherwise after the wait of the table.
  void LoadAfterWait(int failedLoads, std::function<void()> load);
  // Replaces `completion` (completing the replaced one with false), then shows when `ready` says so.
  Kiln::Task<bool> Show(Completion& completion, const std::function<bool()>& ready, const char* showEvent,
                        const std::function<void()>& show);
  // Completes `completion` when there is one; false when the caller it resumed let this adapter go.
  bool Complete(const Completion& completion, bool result);
  void Track(const std::string& category, const std::string& action);

  std::shared_ptr<Configs::AdsConfig> _config;
  std::shared_ptr<IAnalyticsEvents> _analyticsService;
  std::shared_ptr<Kiln::Max::MaxSdk> _sdk;
  Configs::AdsUnitsIds _adsUnit;
  std::optional<Kiln::CompletionSource<>> _init;
  Completion _interCompletion;
  Completion _rewardCompletion;
  bool _isRewarded = false;
  int _interLoadErrorsCount = 0;
  int _rewardedLoadErrorsCount = 0;
  std::vector<Kiln::Subscription> _sdkCallbacks;
  // The load waits still running check it before they load.
  Kiln::LifetimeToken _alive;
};

}  // namespace Services::Ads::Adapters
