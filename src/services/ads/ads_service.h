#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/frame_loop.h"
#include "platform/vendor/ads/facebook_sdk.h"
#include "services/ads/adapters/ads_adapter_interface.h"
#include "services/ads/ads_service_interface.h"
#include "services/ads/remote_config_source_interface.h"

namespace Services::Ads {

// The game's own rules over the mediation adapter: the on/off switch of interstitials and the
// banner (on at every launch, not stored), and the pause after a rewarded ad that earned its
// reward, during which interstitials are refused. The pause is measured on the engine's clock
// (the frame loop's real-time reading, in whole milliseconds): it follows a stepped clock in tests
// and, unlike the local date and time, does not jump when the device's clock is set or daylight
// saving time changes.
class AdsService final : public IAdsService {
 public:
  static constexpr const char* kInterDelayAfterRewardKey = "interDelayAfterRewardInSeconds";

  AdsService(std::shared_ptr<Adapters::IAdsAdapter> adsAdapter, std::shared_ptr<IRemoteConfigSource> remoteConfigService,
             std::shared_ptr<Kiln::Facebook::FacebookSdk> facebook, const Kiln::FrameLoop& clock);

  bool IsAdsEnabled() const override { return _isAdsEnabled; }
  bool IsInterstitialAvailable() override { return _adsAdapter->IsInterstitialAvailable(); }
  bool IsRewardedAvailable() override { return _adsAdapter->IsRewardedAvailable(); }
  Kiln::Task<void> Bootstrap() override;
  Kiln::Task<bool> TryShowInterstitial() override;
  Kiln::Task<bool> TryShowRewarded() override;
  void ShowDebugMenu() override { _adsAdapter->ShowDebugMenu(); }
  void ShowBanner() override;
  void HideBanner() override { _adsAdapter->HideBanner(); }
  void SetAdsEnabled(bool state) override;

 private:
  void ParseRemoteConfigValues();
  int64_t NowMs() const;

  std::shared_ptr<Adapters::IAdsAdapter> _adsAdapter;
  std::shared_ptr<IRemoteConfigSource> _remoteConfigService;
  std::shared_ptr<Kiln::Facebook::FacebookSdk> _facebook;
  const Kiln::FrameLoop& _clock;
  int _interAfterRewardDelay = 0;
  // None until a rewarded ad earns its reward: no pause applies before that.
  std::optional<int64_t> _rewardedLastShowTime;
  bool _isAdsEnabled = true;
};

}  // namespace Services::Ads
