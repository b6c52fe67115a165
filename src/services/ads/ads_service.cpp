/*
 * Decides whether a show request may reach the mediation adapter. Bootstrap reads the length of
 * the pause before it starts the adapter. TryShowRewarded then records when a reward was earned,
 * and TryShowInterstitial compares that moment with the same clock.
 */
#include "services/ads/ads_service.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/log.h"

namespace Services::Ads {

AdsService::AdsService(std::shared_ptr<Adapters::IAdsAdapter> adsAdapter,
                       std::shared_ptr<IRemoteConfigSource> remoteConfigService,
                       std::shared_ptr<Kiln::Facebook::FacebookSdk> facebook, const Kiln::FrameLoop& clock)
    : _adsAdapter(std::move(adsAdapter)),
      _remoteConfigService(std::move(remoteConfigService)),
      _facebook(std::move(facebook)),
      _clock(clock) {}

void AdsService::ParseRemoteConfigValues() {
  // A remote value beyond the range of seconds an int holds is taken as the nearest one it holds.
  const int64_t seconds = _remoteConfigService->GetValue(kInterDelayAfterRewardKey).LongValue();
  // 3000000000 becomes 2147483647. A zero or negative value means no pause, since the elapsed time
  // is never below it.
  _interAfterRewardDelay = static_cast<int>(
      std::clamp<int64_t>(seconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

Kiln::Task<void> AdsService::Bootstrap() {
  ParseRemoteConfigValues();
  Kiln::Log::Info("AdsService: interstitials wait " + std::to_string(_interAfterRewardDelay) +
                  " s after a rewarded ad");
  co_await _adsAdapter->Initialize();
  // Consent is read only after the adapter has finished initializing.
  if (_facebook->IsInitialized()) _facebook->SetAdvertiserTrackingEnabled(_adsAdapter->HasUserConsent());
}

int64_t AdsService::NowMs() const { return std::llround(_clock.Time().realtime * 1000.0); }

Kiln::Task<bool> AdsService::TryShowInterstitial() {
  // With a delay of 30 and a reward at 100000 ms, 129999 is refused and 130000 passes. The delay
  // is widened first, as a large one times 1000 would overflow an int.
  const bool paused =
      _rewardedLastShowTime && NowMs() - *_rewardedLastShowTime < int64_t{_interAfterRewardDelay} * 1000;
  if (paused || !_isAdsEnabled) co_return false;
  co_return co_await _adsAdapter->TryShowInterstitial();
}

Kiln::Task<bool> AdsService::TryShowRewarded() {
  const bool rewarded = co_await _adsAdapter->TryShowRewarded();
  // Taken after the ad has ended, so its running time does not use up the pause. An ad without a
  // reward leaves the earlier time unchanged.
  if (rewarded) _rewardedLastShowTime = NowMs();
  co_return rewarded;
}

void AdsService::ShowBanner() {
  if (_isAdsEnabled) _adsAdapter->ShowBanner();
}

void AdsService::SetAdsEnabled(bool state) {
  _isAdsEnabled = state;
  if (!state) HideBanner();
}

}  // namespace Services::Ads
