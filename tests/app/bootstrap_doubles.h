#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "configs/analytics_config.h"
#include "services/ads/ads_service_interface.h"
#include "services/analytics/analytics_service_interface.h"
#include "services/app_session/app_session_service_interface.h"
#include "services/app_state/app_state_service_interface.h"
#include "app/contracts/apps_flyer_id_source.h"
#include "app/contracts/kestrel_bootstrap.h"
#include "services/offers/offers_service_interface.h"
#include "services/remote_config/remote_config_service_interface.h"
#include "services/settings/settings_service_interface.h"
#include "configs/game_config.h"
#include "platform/async/completion_source.h"
#include "platform/core/log.h"
#include "platform/di/container.h"

namespace AppTests {

// Doubles of the services the bootstrap sequence drives. Each writes "step <name>" to the log
// when called, so the log shows the order of the steps next to the sequence's own lines. A step
// either completes at once, waits for its gate, or fails.
struct StepControl {
  bool fail = false;
  std::shared_ptr<Kiln::CompletionSource<void>> gate;

  void Enter(const std::string& name) {
    Kiln::Log::Info("step " + name);
    if (fail && !gate) throw std::runtime_error(name + " failed");
  }
  Kiln::Task<void> Await(std::string name) {
    Enter(name);
    if (gate) co_await *gate;
    if (fail) throw std::runtime_error(name + " failed");
  }
};

struct FakeAppSession : Services::AppSession::IAppSessionService {
  StepControl control;
  void Bootstrap() override { control.Enter("app session"); }
  std::chrono::system_clock::time_point GetLastSessionQuitTime() override { return {}; }
  int GetSessionNumber() override { return 0; }
};
struct FakeSettings : Services::Settings::ISettingsService {
  StepControl control;
  void Bootstrap() override { control.Enter("settings"); }
  void SetVibrationStatus(bool) override {}
  void SetMusicStatus(bool) override {}
  void SetSFXStatus(bool) override {}
  bool GetVibrationStatus() override { return false; }
  bool GetSoundStatus() override { return false; }
  bool GetSFXStatus() override { return false; }
};
struct FakeAppState : Services::AppState::IAppStateService {
  StepControl control;
  Kiln::Task<void> Bootstrap() override { return control.Await("app state"); }
  bool HasFocus() const override { return true; }
  bool HasNetworkConnection() const override { return false; }
  Kiln::Task<bool> TestNetworkConnection(int) override { co_return false; }
};
struct FakeAnalytics : Services::Analytics::IAnalyticsService {
  StepControl control;
  Kiln::Task<void> Bootstrap() override { return control.Await("analytics"); }
  void TrackEvent(std::string, std::string, Corvel::Analytics::ValueMapRef, Corvel::Analytics::ConstValueMapRef) override {}
};
struct FakeKestrel : App::IKestrelBootstrap {
  StepControl control;
  std::function<std::string()> getter;
  std::string token;
  void SetAppsFlyerIdGetter(std::function<std::string()> g) override {
    Kiln::Log::Info("step kestrel getter");
    getter = std::move(g);
  }
  Kiln::Task<void> Initialize(std::string t) override {
    token = t;
    return control.Await("kestrel initialize");
  }
};
struct FakeAppsFlyer : App::IAppsFlyerIdSource {
  std::string GetAppsFlyerId() override { return "af-device-1"; }
};
// Held by the sequence, never called.
struct FakeRemoteConfig : Services::RemoteConfig::IRemoteConfigService {
  Kiln::Task<void> Bootstrap() override { return Kiln::CompletedTask(); }
  KestrelSdk::Prism::Parameters::ParameterVariant GetValue(const std::string&) override { return {}; }
};
// Advertising and offers are held by the sequence, never called: every operation answers no.
struct FakeAds : Services::Ads::IAdsService {
  bool IsAdsEnabled() const override { return true; }
  bool IsInterstitialAvailable() override { return false; }
  bool IsRewardedAvailable() override { return false; }
  Kiln::Task<void> Bootstrap() override { return Kiln::CompletedTask(); }
  Kiln::Task<bool> TryShowInterstitial() override { co_return false; }
  Kiln::Task<bool> TryShowRewarded() override { co_return false; }
  void ShowDebugMenu() override {}
  void ShowBanner() override {}
  void HideBanner() override {}
  void SetAdsEnabled(bool) override {}
};
struct FakeOffers : Services::Offers::IOffersService {
  Kiln::Task<bool> TryReceiveOffer(std::string) override { co_return false; }
  void Bootstrap() override {}
};

inline std::shared_ptr<Configs::AnalyticsConfig> TestAnalyticsConfig() {
  return std::make_shared<Configs::AnalyticsConfig>(Configs::AnalyticsKeys{"kestrel-android", "amp-a", "af-app-a", "af-dev-a"},
                                                    Configs::AnalyticsKeys{"kestrel-ios", "amp-i", "af-app-i", "af-dev-i"});
}

// Every double, bound under the contract the bootstrap service asks for.
struct BootstrapDoubles {
  std::shared_ptr<FakeAppSession> appSession = std::make_shared<FakeAppSession>();
  std::shared_ptr<FakeSettings> settings = std::make_shared<FakeSettings>();
  std::shared_ptr<FakeAppState> appState = std::make_shared<FakeAppState>();
  std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
  std::shared_ptr<FakeKestrel> kestrel = std::make_shared<FakeKestrel>();
  std::shared_ptr<FakeAppsFlyer> appsFlyer = std::make_shared<FakeAppsFlyer>();

  void Install(Kiln::Container& c) const {
    c.Bind<FakeAppSession>().As<Services::AppSession::IAppSessionService>().FromInstance(appSession);
    c.Bind<FakeAppState>().As<Services::AppState::IAppStateService>().FromInstance(appState);
    c.Bind<FakeRemoteConfig>().As<Services::RemoteConfig::IRemoteConfigService>().FromInstance(
        std::make_shared<FakeRemoteConfig>());
    c.Bind<FakeAds>().As<Services::Ads::IAdsService>().FromInstance(std::make_shared<FakeAds>());
    c.Bind<FakeAnalytics>().As<Services::Analytics::IAnalyticsService>().FromInstance(analytics);
    c.Bind<FakeSettings>().As<Services::Settings::ISettingsService>().FromInstance(settings);
    c.Bind<FakeOffers>().As<Services::Offers::IOffersService>().FromInstance(std::make_shared<FakeOffers>());
    c.Bind<FakeKestrel>().As<App::IKestrelBootstrap>().FromInstance(kestrel);
    c.Bind<FakeAppsFlyer>().As<App::IAppsFlyerIdSource>().FromInstance(appsFlyer);
  }
};

}  // namespace AppTests
