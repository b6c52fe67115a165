/*
 * Turns the callbacks of the MAX SDK into awaitable show results and keeps the next ad loading.
 * Initialize starts the SDK; its initialized callback subscribes the ad callbacks, requests the
 * first interstitial and rewarded ad and creates the banner. A show request goes through Show,
 * which stores a completion for its format. The dismissed or display-failed callback later settles
 * that completion through Complete and requests the next ad. Settling can resume a caller that
 * destroys the adapter, so code after Complete touches members only when it returned true.
 */
#include "services/ads/adapters/applovin_ads_adapter.h"

#include <algorithm>
#include <utility>

#include "platform/async/awaitables.h"
#include "platform/core/log.h"

namespace Services::Ads::Adapters {
namespace {

constexpr const char* kCategory = "applovin";

void Log(const std::string& text) { Kiln::Log::Info("ApplovinAdsAdapter: " + text); }

Kiln::Task<bool> Immediately(bool result) { co_return result; }

// Holds only a weak pointer during the wait. The action captures the adapter as a raw `this`, so
// it is dropped when the adapter is gone by the time the delay ends.
Kiln::Task<void> RunAfterGameTime(std::weak_ptr<const void> alive, int milliseconds, std::function<void()> action) {
  co_await Kiln::Delay(milliseconds / 1000.0);
  if (!alive.expired()) action();
}

}  // namespace

ApplovinAdsAdapter::ApplovinAdsAdapter(std::shared_ptr<Configs::AdsConfig> config,
                                       std::shared_ptr<IAnalyticsEvents> analyticsService,
                                       std::shared_ptr<Kiln::Max::MaxSdk> sdk)
    : _config(std::move(config)), _analyticsService(std::move(analyticsService)), _sdk(std::move(sdk)) {}

int ApplovinAdsAdapter::LoadWaitMs(int failedLoads) {
  // Past 8 failures the square is beyond the cap (and would overflow in the long run).
  const int n = std::clamp(failedLoads, 0, 8);
  // 3 failures give 9 s, so 9000 ms; 7 give 49 s; 8 give 64 s, cut to 60 s, so 60000 ms from there
  // on.
  return std::min(n * n, kMaxLoadWaitSeconds) * 1000;
}

Kiln::Task<void> ApplovinAdsAdapter::Initialize() {
  // Subscribing twice would answer every SDK callback twice.
  if (_init) return _init->GetTask();
  // The unit ids must be in place before the SDK starts, because OnSdkInitialized loads ads and
  // creates the banner with them.
  _adsUnit = _config->AndroidUnitsIds();
  Log("initializing start");
  // Created before InitializeSdk so that OnSdkInitialized, which dereferences it, finds it even if
  // the SDK reports back within that call. It also marks the start as made for later calls.
  _init.emplace();
  _sdkCallbacks.push_back(_sdk->OnSdkInitializedEvent.Subscribe([this] { OnSdkInitialized(); }));
  _sdk->SetSdkKey(_config->MAXSdkKey());
  _sdk->InitializeSdk();
  return _init->GetTask();
}

// Each format is subscribed before its first load, so the outcome of that load cannot be missed.
// The task of Initialize completes last, when the first loads have been requested but not
// necessarily finished.
void ApplovinAdsAdapter::OnSdkInitialized() {
  SubscribeInterstitialCallbacks();
  LoadInterstitial();
  SubscribeRewardedCallbacks();
  LoadRewarded();
  InitializeBanner();
  _init->TrySetResult();
  Log("initializing completed");
}

void ApplovinAdsAdapter::SubscribeInterstitialCallbacks() {
  Kiln::Max::AdEvents& events = _sdk->Interstitial;
  _sdkCallbacks.push_back(events.OnAdLoadedEvent.Subscribe([this](std::string) {
    Log("inter loading completed");
    Track(kCategory, "inter_load_success");
    _interLoadErrorsCount = 0;
  }));
  _sdkCallbacks.push_back(events.OnAdLoadFailedEvent.Subscribe([this](std::string, int code) {
    Log("inter loading failed with code " + std::to_string(code));
    Track(kCategory, "inter_load_fail");
    // Counted before the reload, so the first failure already waits 1 s instead of asking again at
    // once.
    ++_interLoadErrorsCount;
    LoadInterstitial();
  }));
  _sdkCallbacks.push_back(events.OnAdDisplayFailedEvent.Subscribe([this](std::string, int code) {
    Log("inter failed to display with code " + std::to_string(code));
    // A failed display does not raise the load error count; the wait before the next load depends
    // on failed loads alone.
    if (Complete(_interCompletion, false)) LoadInterstitial();
  }));
  _sdkCallbacks.push_back(events.OnAdClickedEvent.Subscribe([this](std::string) {
    Log("inter clicked");
    Track(kCategory, "inter_clicked");
  }));
  _sdkCallbacks.push_back(events.OnAdHiddenEvent.Subscribe([this](std::string) {
    Log("inter dismissed");
    // Interstitials report "inter_shown" on dismissal, whereas rewarded ads report
    // "rewarded_shown" as soon as they are displayed.
    Track(kCategory, "inter_shown");
    if (Complete(_interCompletion, true)) LoadInterstitial();
  }));
}

// The reward and the dismissal arrive as separate callbacks. The reward callback only sets
// _isRewarded; the dismissal turns that flag into the result, so an ad closed without a reward
// gives false.
void ApplovinAdsAdapter::SubscribeRewardedCallbacks() {
  Kiln::Max::AdEvents& events = _sdk->Rewarded;
  _sdkCallbacks.push_back(events.OnAdLoadedEvent.Subscribe([this](std::string) {
    Log("rewarded loading completed");
    Track(kCategory, "rewarded_load_success");
    _rewardedLoadErrorsCount = 0;
  }));
  _sdkCallbacks.push_back(events.OnAdLoadFailedEvent.Subscribe([this](std::string, int code) {
    Log("rewarded loading failed with code " + std::to_string(code));
    Track(kCategory, "rewarded_load_fail");
    ++_rewardedLoadErrorsCount;
    LoadRewarded();
  }));
  _sdkCallbacks.push_back(events.OnAdDisplayFailedEvent.Subscribe([this](std::string, int code) {
    Log("rewarded failed to display with code " + std::to_string(code));
    if (Complete(_rewardCompletion, false)) LoadRewarded();
  }));
  _sdkCallbacks.push_back(events.OnAdDisplayedEvent.Subscribe([this](std::string) {
    Log("rewarded displayed");
    Track(kCategory, "rewarded_shown");
  }));
  _sdkCallbacks.push_back(events.OnAdClickedEvent.Subscribe([this](std::string) {
    Log("rewarded clicked");
    Track(kCategory, "rewarded_clicked");
  }));
  _sdkCallbacks.push_back(events.OnAdHiddenEvent.Subscribe([this](std::string) {
    Log("rewarded dismissed");
    Track(kCategory, "rewarded_closed");
    // Cleared before the caller resumes: a show it asks for at once starts without a reward.
    if (Complete(_rewardCompletion, std::exchange(_isRewarded, false))) LoadRewarded();
  }));
  _sdkCallbacks.push_back(_sdk->OnAdReceivedRewardEvent.Subscribe([this](std::string, Kiln::Max::MaxReward reward) {
    Log("reward received " + reward.ToString());
    _isRewarded = true;
  }));
}

// The start is logged and tracked when the load is scheduled. After failures the SDK request
// itself follows only when the wait is over.
void ApplovinAdsAdapter::LoadInterstitial() {
  Log("inter loading start");
  Track(kCategory, "inter_load_start");
  LoadAfterWait(_interLoadErrorsCount, [this] { _sdk->LoadInterstitial(_adsUnit.interstitialId); });
}

void ApplovinAdsAdapter::LoadRewarded() {
  Log("rewarded loading start");
  Track(kCategory, "rewarded_load_start");
  LoadAfterWait(_rewardedLoadErrorsCount, [this] { _sdk->LoadRewardedAd(_adsUnit.rewardedId); });
}

void ApplovinAdsAdapter::LoadAfterWait(int failedLoads, std::function<void()> load) {
  if (failedLoads < 1) {
    load();
    return;
  }
  // Nobody awaits this task, so the token from _alive is what keeps a late load from reaching a
  // destroyed adapter.
  RunAfterGameTime(_alive.Watch(), LoadWaitMs(failedLoads), std::move(load)).Forget();
}

void ApplovinAdsAdapter::InitializeBanner() {
  _sdk->CreateBanner(_adsUnit.bannerId, Kiln::Max::BannerPosition::BottomCenter);
  _sdk->SetBannerBackgroundColor(_adsUnit.bannerId, Kiln::kWhite);
}

// Must stay a plain function: `ready` and `show` refer to temporaries of the calling methods,
// which end when Show returns. As a coroutine that suspends, it would be left with dangling
// references.
Kiln::Task<bool> ApplovinAdsAdapter::Show(Completion& completion, const std::function<bool()>& ready,
                                          const char* showEvent, const std::function<void()>& show) {
  // The fresh completion is stored before the old caller is resumed, so a request made by that
  // caller replaces this one in the normal way.
  Completion replaced = std::exchange(completion, Kiln::CompletionSource<bool>());
  // A local copy, because `completion` refers to a member that may be replaced or destroyed while
  // the old caller runs.
  Kiln::CompletionSource<bool> current = *completion;
  // Its caller resumes here and may ask again: the ad is looked at only afterwards.
  if (!Complete(replaced, false) || !ready()) return Immediately(false);
  Track(kCategory, showEvent);
  show();
  // Settled later by the callbacks of the format, or with false by the next request for the same
  // format.
  return current.GetTask();
}

// Gives true after a dismissal, and false when no ad is ready, the display fails or a newer
// request takes over.
Kiln::Task<bool> ApplovinAdsAdapter::TryShowInterstitial() {
  return Show(_interCompletion, [this] { return IsInterstitialAvailable(); }, "inter_show",
              [this] { _sdk->ShowInterstitial(_adsUnit.interstitialId); });
}

Kiln::Task<bool> ApplovinAdsAdapter::TryShowRewarded() {
  return Show(_rewardCompletion, [this] { return IsRewardedAvailable(); }, "rewarded_show",
              [this] { _sdk->ShowRewardedAd(_adsUnit.rewardedId); });
}

bool ApplovinAdsAdapter::Complete(const Completion& completion, bool result) {
  // With no completion no caller is resumed, so the adapter is certainly still there.
  if (!completion) return true;
  // A copy: the caller resumed inside may replace the stored one, or let this adapter go.
  std::weak_ptr<const void> alive = _alive.Watch();
  // The stored completion is not cleared here and stays until the next Show replaces it, so this
  // can meet a source that already has its result.
  Kiln::CompletionSource<bool>(*completion).TrySetResult(result);
  return !alive.expired();
}

bool ApplovinAdsAdapter::IsInterstitialAvailable() { return _sdk->IsInterstitialReady(_adsUnit.interstitialId); }

bool ApplovinAdsAdapter::IsRewardedAvailable() { return _sdk->IsRewardedAdReady(_adsUnit.rewardedId); }

void ApplovinAdsAdapter::ShowBanner() {
  // Tracked on each call, whether or not the banner is already visible, and under its own category
  // instead of kCategory.
  Track("banner", "complete");
  _sdk->ShowBanner(_adsUnit.bannerId);
}

void ApplovinAdsAdapter::HideBanner() { _sdk->HideBanner(_adsUnit.bannerId); }

void ApplovinAdsAdapter::ShowDebugMenu() { _sdk->ShowMediationDebugger(); }

bool ApplovinAdsAdapter::HasUserConsent() { return _sdk->HasUserConsent(); }

void ApplovinAdsAdapter::Track(const std::string& category, const std::string& action) {
  _analyticsService->TrackEvent(category, action);
}

}  // namespace Services::Ads::Adapters
