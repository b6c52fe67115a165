#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "configs/ads_config.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/vendor/ads/facebook_sdk.h"
#include "platform/vendor/ads/max_sdk.h"
#include "services/ads/ads_service.h"
#include "services/ads/ads_services_installer.h"
#include "services/ads/analytics_events_interface.h"
#include "services/ads/remote_config_source_interface.h"
#include "services/offers/offers_service_installer.h"
#include "services/offers/offers_service_interface.h"
#include "support/log_capture.h"
#include "support/run_frames_until.h"
#include "support/test_engine.h"

namespace AdsTest {

constexpr const char* kInterUnit = "inter-unit";
constexpr const char* kRewardedUnit = "rewarded-unit";
constexpr const char* kBannerUnit = "banner-unit";

// The analytics service as advertising calls it: every event, named category_action as the
// backends name it.
class RecordingAnalytics : public Services::Ads::IAnalyticsEvents {
 public:
  std::vector<std::string> events;
  void TrackEvent(const std::string& category, const std::string& action) override {
    events.push_back(category + "_" + action);
  }
  size_t Count(const std::string& name) const { return std::count(events.begin(), events.end(), name); }
};

// The remote configuration as the game reads it: values by key, not ready until `ready` is set.
class InTestRemoteConfig : public Services::Ads::IRemoteConfigSource {
 public:
  bool ready = true;
  std::map<std::string, std::string> values{{"interDelayAfterRewardInSeconds", "30"}, {"offers", "[]"}};

  Services::Ads::RemoteValue GetValue(const std::string& key) override {
    if (!ready) throw std::logic_error("You have to bootstrap RemoteConfig first");
    auto it = values.find(key);
    if (it == values.end()) return {"", 0};
    int64_t number = 0;
    try {
      number = std::stoll(it->second);
    } catch (const std::exception&) {
    }
    return {it->second, number};
  }
};

// Advertising and offers composed in a test engine's project container as the application does,
// over the test ad network with a load latency of 0.5 s.
class AdsFixture : public ::testing::Test {
 protected:
  AdsFixture() {
    Kiln::Container& project = _engine->ProjectContainer();
    project.BindInstance(std::make_shared<Configs::AdsConfig>(
        "sdk-key", Configs::AdsUnitsIds{kRewardedUnit, kInterUnit, kBannerUnit},
        Configs::AdsUnitsIds{"ios-rewarded", "ios-inter", "ios-banner"}));
    project.Bind<RecordingAnalytics>().As<Services::Ads::IAnalyticsEvents>().FromInstance(_analytics);
    project.Bind<InTestRemoteConfig>().As<Services::Ads::IRemoteConfigSource>().FromInstance(_remoteConfig);
    project.BindInstance(std::make_shared<Kiln::Max::MaxSdkSettings>(_settings));
    Services::Ads::AdsServicesInstaller::Install(project);
    Services::Offers::OffersServiceInstaller::Install(project);
    project.ResolveEager();
  }

  Services::Ads::IAdsService& Ads() { return *_engine->ProjectContainer().Resolve<Services::Ads::IAdsService>(); }
  Services::Offers::IOffersService& Offers() {
    return *_engine->ProjectContainer().Resolve<Services::Offers::IOffersService>();
  }
  Kiln::Max::MaxSdk& Sdk() { return *_engine->ProjectContainer().Resolve<Kiln::Max::MaxSdk>(); }
  Kiln::Facebook::FacebookSdk& Facebook() {
    return *_engine->ProjectContainer().Resolve<Kiln::Facebook::FacebookSdk>();
  }

  template <class T>
  void RunUntilCompleted(const Kiln::Task<T>& task) {
    ASSERT_TRUE(TestSupport::RunFramesUntil(*_engine, [&] { return task.IsCompleted(); }));
  }
  // Bootstraps advertising and waits until both ads are loaded.
  void BootstrapAds() {
    Kiln::Task<void> bootstrap = Ads().Bootstrap();
    RunUntilCompleted(bootstrap);
    bootstrap.Result();
    ASSERT_TRUE(TestSupport::RunFramesUntil(*_engine, [&] {
      return Ads().IsInterstitialAvailable() && Ads().IsRewardedAvailable();
    }));
  }
  // Presses and releases the pointer on the middle of the named live element.
  void Tap(const std::string& name) {
    Kiln::GameObject* element = Kiln::GameObject::Find(name);
    ASSERT_NE(element, nullptr) << name;
    Kiln::Vec2 centre = element->GetComponent<Kiln::RectTransform>()->ScreenRect().Center();
    _engine->Events().Pointer(Kiln::PointerPhase::Down, centre);
    _engine->Events().Pointer(Kiln::PointerPhase::Up, centre);
  }
  bool IsShown(const std::string& name) { return Kiln::GameObject::Find(name) != nullptr; }
  // Watches the ready rewarded ad, to the end of its countdown or not, then closes it.
  bool WatchRewarded(bool toTheEnd) {
    Kiln::Task<bool> shown = Ads().TryShowRewarded();
    _engine->RunFrame();
    if (toTheEnd) _engine->Advance(_settings.rewardedSeconds + 0.1);
    Tap("MaxAdCloseButton");
    _engine->RunFrame();
    EXPECT_TRUE(shown.IsCompleted());
    return shown.IsCompleted() && shown.Result();
  }

  TestSupport::LogCapture _log;
  TestSupport::TestEngine _engine;
  std::shared_ptr<RecordingAnalytics> _analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<InTestRemoteConfig> _remoteConfig = std::make_shared<InTestRemoteConfig>();
  Kiln::Max::MaxSdkSettings _settings;
};

}  // namespace AdsTest
