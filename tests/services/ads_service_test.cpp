/*
 * Drives the ads service through AdsFixture's engine, advancing time by hand and tapping the ads'
 * close buttons. Results are judged from the returned tasks, the elements on screen and the
 * recorded analytics events, where a missing show event tells that a request was refused before it
 * reached the adapter. Most tests bootstrap and load both ads first; the others look at the state
 * before or during bootstrap.
 */
#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace AdsTest {
namespace {

using AdsServiceTest = AdsFixture;

// The 30 s come from the fixture's interDelayAfterRewardInSeconds: 29.9 s after the watched ad the
// interstitial is refused, and another 0.1 s lets it through.
TEST_F(AdsServiceTest, AnInterstitialIsRefusedForThePauseAfterARewardAndPassedOnAtItsEnd) {
  BootstrapAds();
  ASSERT_TRUE(WatchRewarded(true));
  _engine->RunFrame(29.9);
  Kiln::Task<bool> early = Ads().TryShowInterstitial();
  ASSERT_TRUE(early.IsCompleted());
  EXPECT_FALSE(early.Result());
  EXPECT_EQ(_analytics->Count("applovin_inter_show"), 0u) << "the adapter was not asked";
  // The ad was loaded all along, so the refusal came from the pause and not from a missing ad.
  EXPECT_TRUE(Ads().IsInterstitialAvailable());

  _engine->RunFrame(0.1);
  Kiln::Task<bool> onTime = Ads().TryShowInterstitial();
  EXPECT_EQ(_analytics->Count("applovin_inter_show"), 1u);
  EXPECT_TRUE(IsShown("MaxInterstitialAd"));
  Tap("MaxAdCloseButton");
  ASSERT_TRUE(onTime.IsCompleted());
  EXPECT_TRUE(onTime.Result());
}

TEST_F(AdsServiceTest, ARewardedAdClosedBeforeItsRewardGivesFalseAndStartsNoPause) {
  BootstrapAds();
  EXPECT_FALSE(WatchRewarded(false));
  EXPECT_EQ(_analytics->Count("applovin_rewarded_closed"), 1u);
  Kiln::Task<bool> interstitial = Ads().TryShowInterstitial();
  EXPECT_EQ(_analytics->Count("applovin_inter_show"), 1u) << "no pause: the interstitial is shown";
  Tap("MaxAdCloseButton");
  EXPECT_TRUE(interstitial.Result());
}

TEST_F(AdsServiceTest, ThePauseComesFromTheRemoteConfiguration) {
  // Must be set before BootstrapAds. With 5 instead of the default 30, the request at 4.9 s is
  // refused and the one 0.1 s later is shown.
  _remoteConfig->values["interDelayAfterRewardInSeconds"] = "5";
  BootstrapAds();
  ASSERT_TRUE(WatchRewarded(true));
  _engine->RunFrame(4.9);
  EXPECT_FALSE(Ads().TryShowInterstitial().Result());
  _engine->RunFrame(0.1);
  Kiln::Task<bool> shown = Ads().TryShowInterstitial();
  EXPECT_FALSE(shown.IsCompleted()) << "shown, waiting for its dismissal";
}

TEST_F(AdsServiceTest, AdsSwitchedOffHideTheBannerAndRefuseInterstitialsButNotRewardedAds) {
  BootstrapAds();
  Ads().ShowBanner();
  ASSERT_TRUE(IsShown("MaxBanner"));
  Ads().SetAdsEnabled(false);
  EXPECT_FALSE(Ads().IsAdsEnabled());
  EXPECT_FALSE(IsShown("MaxBanner"));
  Ads().ShowBanner();
  EXPECT_FALSE(IsShown("MaxBanner"));
  // The single banner_complete belongs to the ShowBanner made before ads were switched off.
  EXPECT_EQ(_analytics->Count("banner_complete"), 1u) << "the refused banner never reached the adapter";
  EXPECT_FALSE(Ads().TryShowInterstitial().Result());
  EXPECT_EQ(_analytics->Count("applovin_inter_show"), 0u);
  EXPECT_TRUE(WatchRewarded(true));

  Ads().SetAdsEnabled(true);
  EXPECT_FALSE(IsShown("MaxBanner")) << "switching on shows nothing by itself";
}

// GetValue throws std::logic_error while `ready` is false. The error is carried by the task and
// rethrown by Result, not by the call to Bootstrap; the absent log line shows that the adapter had
// not begun.
TEST_F(AdsServiceTest, BootstrapFailsBeforeTheSdkStartsWhileTheRemoteConfigurationIsNotReady) {
  _remoteConfig->ready = false;
  Kiln::Task<void> bootstrap = Ads().Bootstrap();
  ASSERT_TRUE(bootstrap.IsCompleted());
  EXPECT_THROW(bootstrap.Result(), std::logic_error);
  EXPECT_FALSE(_log.Contains("[info] ApplovinAdsAdapter: initializing start"));
  EXPECT_FALSE(Sdk().IsInitialized());
}

TEST_F(AdsServiceTest, BeforeBootstrapNothingIsShown) {
  EXPECT_TRUE(Ads().IsAdsEnabled());
  EXPECT_FALSE(Ads().TryShowInterstitial().Result());
  EXPECT_FALSE(Ads().TryShowRewarded().Result());
  Ads().ShowBanner();
  EXPECT_TRUE(_log.Contains("[warning] MAX test network: no banner was created for ad unit \"\""));
  EXPECT_FALSE(IsShown("MaxBanner"));
}

// An empty optional means the switch was never set, which is distinct from false: without Facebook
// it stays empty even with consent, and with Facebook it takes the consent value.
TEST_F(AdsServiceTest, TheAdvertiserTrackingSwitchFollowsConsentOnlyWhenFacebookIsInitialized) {
  struct Case {
    bool facebookInitialized;
    bool consent;
    std::optional<bool> tracking;
  };
  for (const Case& c : {Case{false, true, std::nullopt}, Case{true, true, true}, Case{true, false, false}}) {
    AdsFixture::_engine.Restart();
    // The bindings are made again after each Restart, on the container fetched anew.
    Kiln::Container& project = _engine->ProjectContainer();
    project.BindInstance(std::make_shared<Configs::AdsConfig>("k", Configs::AdsUnitsIds{"r", "i", "b"},
                                                              Configs::AdsUnitsIds{"r", "i", "b"}));
    project.Bind<RecordingAnalytics>().As<Services::Ads::IAnalyticsEvents>().FromInstance(_analytics);
    project.Bind<InTestRemoteConfig>().As<Services::Ads::IRemoteConfigSource>().FromInstance(_remoteConfig);
    Services::Ads::AdsServicesInstaller::Install(project);
    // Consent and Facebook's state have to be in place before Bootstrap, since the check follows
    // its completion.
    Sdk().Settings().hasUserConsent = c.consent;
    if (c.facebookInitialized) Facebook().Initialize();
    Kiln::Task<void> bootstrap = Ads().Bootstrap();
    RunUntilCompleted(bootstrap);
    EXPECT_EQ(Facebook().AdvertiserTrackingEnabled(), c.tracking) << c.facebookInitialized << c.consent;
  }
}

}  // namespace
}  // namespace AdsTest
