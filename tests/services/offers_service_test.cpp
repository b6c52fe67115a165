/*
 * Checks offers all the way from the remote value to their effect: reading the JSON list, finding
 * an offer by identifier, showing a rewarded ad where its type asks for one, and switching
 * advertising off. The fixture puts the list into the remote configuration, but offers exist only
 * once Offers().Bootstrap() has read it. The tests run frames and tap the close buttons
 * themselves, since an operation with an ad stays pending until that ad is closed. Two tests call
 * the reader alone, and the last drives the same services through the developer menu.
 */
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "services/offers/ads_developer_menu.h"
#include "services/offers/offers_reader.h"

namespace AdsTest {
namespace {

using Services::Offers::FeatureType;
using Services::Offers::OfferType;

// Type 2 is received at once and type 1 after a rewarded ad; feature type 0 switches advertising
// off, whether its Value is true or "forever". The first "twice" has no features and the second
// has one, so picking the wrong one would show as advertising going off. The unneeded "price" must
// not disturb the reading.
constexpr const char* kOffers = R"([
  {"id": "no_ads_free", "type": 2, "features": [{"type": 0, "Value": true}]},
  {"id": "no_ads_video", "type": 1, "features": [{"type": 0, "Value": "forever"}], "price": 3},
  {"id": "twice", "type": 2, "features": []},
  {"id": "twice", "type": 2, "features": [{"type": 0, "Value": 1}]},
  {"id": "unknown_kind", "type": 2, "features": [{"type": 7, "Value": 1}]},
  {"id": "unknown_type", "type": 5, "features": [{"type": 0, "Value": 1}]},
  {"id": "no_features", "type": 2},
  {"id": "null_features_video", "type": 1, "features": null}
])";

class OffersServiceTest : public AdsFixture {
 protected:
  OffersServiceTest() { _remoteConfig->values["offers"] = kOffers; }

  // Runs frames until the operation ends, so it suits offers that finish without a tap. With a
  // rewarded ad on screen nobody would press its close button.
  bool Receive(const std::string& id) {
    Kiln::Task<bool> received = Offers().TryReceiveOffer(id);
    RunUntilCompleted(received);
    return received.Result();
  }
  // Advertising is on as far as a banner and an interstitial can tell.
  bool AdsAreOn() {
    Ads().ShowBanner();
    bool banner = IsShown("MaxBanner");
    Ads().HideBanner();
    Kiln::Task<bool> interstitial = Ads().TryShowInterstitial();
    // A task still pending means that the advertisement is on screen; one completed at once means
    // that none was shown. The ad is closed again so that it does not stay open for the steps that
    // follow, and for the same reason the banner was hidden.
    bool shown = !interstitial.IsCompleted();
    if (shown) Tap("MaxAdCloseButton");
    return banner && shown;
  }
};

TEST_F(OffersServiceTest, AFreeNoAdsOfferSwitchesAdvertisingOff) {
  BootstrapAds();
  Offers().Bootstrap();
  ASSERT_TRUE(AdsAreOn());
  EXPECT_TRUE(Receive("no_ads_free"));
  EXPECT_FALSE(Ads().IsAdsEnabled());
  EXPECT_FALSE(AdsAreOn());
  EXPECT_TRUE(Receive("no_ads_free")) << "an offer can be received again";
}

TEST_F(OffersServiceTest, AnAdsOfferIsReceivedOnlyWhenItsRewardedAdEarnsTheReward) {
  // Set before the ads start, so that even the first attempt to load finds nothing to show.
  Sdk().Settings().fillRate = 0.0f;
  RunUntilCompleted(Ads().Bootstrap());
  Offers().Bootstrap();
  EXPECT_FALSE(Receive("no_ads_video")) << "no rewarded ad ready";
  EXPECT_TRUE(Ads().IsAdsEnabled());

  Sdk().Settings().fillRate = 1.0f;
  // Nothing here asks for another load, so the service has to try again by itself after the
  // failures; the wait leaves time for that.
  ASSERT_TRUE(TestSupport::RunFramesUntil(*_engine, [&] { return Ads().IsRewardedAvailable(); },
                                          std::chrono::seconds(30)));
  Kiln::Task<bool> closedEarly = Offers().TryReceiveOffer("no_ads_video");
  // A single frame is far less than the ad's full length, so closing it now earns no reward.
  _engine->RunFrame();
  Tap("MaxAdCloseButton");
  ASSERT_TRUE(closedEarly.IsCompleted());
  EXPECT_FALSE(closedEarly.Result());
  EXPECT_TRUE(Ads().IsAdsEnabled()) << "nothing applied";
  // AdsAreOn needs an interstitial that is ready, or it would report advertising as off for the
  // wrong reason.
  ASSERT_TRUE(TestSupport::RunFramesUntil(*_engine, [&] { return Ads().IsInterstitialAvailable(); }));
  EXPECT_TRUE(AdsAreOn()) << "and no interstitial pause";

  ASSERT_TRUE(TestSupport::RunFramesUntil(*_engine, [&] { return Ads().IsRewardedAvailable(); }));
  Kiln::Task<bool> watched = Offers().TryReceiveOffer("no_ads_video");
  // A tenth of a second past the full length earns the reward, but the task goes on waiting for
  // the close button.
  _engine->Advance(_settings.rewardedSeconds + 0.1);
  // The list is read again while the ad runs; the offer being received is not affected.
  _remoteConfig->values["offers"] = "[]";
  // This replaces the list that the pending offer came from. The operation must therefore keep the
  // offer alive on its own while the ad runs, not refer into the list.
  Offers().Bootstrap();
  Tap("MaxAdCloseButton");
  ASSERT_TRUE(watched.IsCompleted());
  EXPECT_TRUE(watched.Result());
  EXPECT_FALSE(Ads().IsAdsEnabled());
}

TEST_F(OffersServiceTest, LookupsAndKindsFollowTheList) {
  BootstrapAds();
  EXPECT_FALSE(Receive("no_ads_free")) << "before Bootstrap there are no offers";
  EXPECT_TRUE(_log.Contains("[error] Offer no_ads_free not found"));
  Offers().Bootstrap();
  // Identifiers are matched with regard to case.
  EXPECT_FALSE(Receive("No_Ads_Free"));
  EXPECT_TRUE(_log.Contains("[error] Offer No_Ads_Free not found"));
  EXPECT_TRUE(Receive("twice")) << "the first of two offers with one identifier, with no features";
  EXPECT_TRUE(Ads().IsAdsEnabled());
  // An unknown feature still counts as received, with nothing applied, whereas an unknown offer
  // type below is refused with false.
  EXPECT_TRUE(Receive("unknown_kind")) << "an unknown feature kind is skipped";
  EXPECT_TRUE(Ads().IsAdsEnabled());
  EXPECT_FALSE(Receive("unknown_type"));
  EXPECT_TRUE(Ads().IsAdsEnabled());
}

TEST_F(OffersServiceTest, AnOfferWithoutFeaturesFailsInsteadOfGivingAResult) {
  BootstrapAds();
  Offers().Bootstrap();
  Kiln::Task<bool> free = Offers().TryReceiveOffer("no_features");
  ASSERT_TRUE(free.IsCompleted());
  // The failure travels inside the task: the call itself returns normally and Result() throws.
  // Absent features are an error, unlike the empty list of "twice", which succeeds.
  EXPECT_THROW(free.Result(), std::runtime_error);

  Kiln::Task<bool> video = Offers().TryReceiveOffer("null_features_video");
  _engine->Advance(_settings.rewardedSeconds + 0.1);
  // The features are looked at only after the ad, so an offer without them still shows it and
  // fails once it is closed.
  EXPECT_FALSE(video.IsCompleted()) << "the rewarded ad comes first";
  Tap("MaxAdCloseButton");
  ASSERT_TRUE(video.IsCompleted());
  EXPECT_THROW(video.Result(), std::runtime_error);
}

TEST_F(OffersServiceTest, AnUnreadableOffersValueIsLoggedAndLeavesNoOffers) {
  struct Case {
    std::string value;
    std::string error;
  };
  // Each row pairs a remote value with a part of the message it must cause. A null Value is
  // refused here, although a feature that leaves Value out is accepted by the reader with an empty
  // text.
  const std::vector<Case> cases = {
      {R"([{"id": "a", "type": 2, "features": [{"type": 0, "Value": null}]}])",
       "member \"[0].features[0].Value\": expected a value, found null"},
      {R"({"id": "a", "type": 2, "features": []})", "the document: expected an array, found an object"},
      {"", "not valid JSON"},
      {"[{\"id\": \"a\", \"type\": 2,", "not valid JSON"},
      {R"([{"type": 2, "features": []}])", "member \"[0].id\" is missing"},
      {R"([{"id": 7, "type": 2, "features": []}])", "member \"[0].id\": expected a string, found an integer"},
      {R"([{"id": "a", "type": "2", "features": []}])", "member \"[0].type\": expected an integer, found a string"},
      {R"([{"id": "a", "type": 2, "features": {}}])", "member \"[0].features\": expected an array, found an object"},
      {R"([3])", "member \"[0]\": expected an object, found an integer"},
  };
  BootstrapAds();
  for (const Case& c : cases) {
    // A readable list first, so that the unreadable one is seen to replace it.
    _remoteConfig->values["offers"] = kOffers;
    Offers().Bootstrap();
    _remoteConfig->values["offers"] = c.value;
    // Drops the lines of earlier steps, among them the "not found" error from the Receive that
    // ends the previous round, so that the count covers just the second Bootstrap.
    _log.Clear();
    Offers().Bootstrap();
    ASSERT_EQ(_log.Lines().size(), 1u) << c.value;
    EXPECT_TRUE(_log.Lines()[0].starts_with("[error] Offers cannot be read, none are available: remote value \"offers\": "))
        << _log.Lines()[0];
    EXPECT_NE(_log.Lines()[0].find(c.error), std::string::npos) << _log.Lines()[0];
    EXPECT_FALSE(Receive("no_ads_free")) << c.value;
  }
  EXPECT_TRUE(Ads().IsAdsEnabled());
}

TEST_F(OffersServiceTest, TheRemoteConfigurationNotReadyIsLoggedAndLeavesNoOffers) {
  // The list itself is in place and readable; only the readiness flag stands in the way.
  _remoteConfig->ready = false;
  Offers().Bootstrap();
  EXPECT_TRUE(_log.Contains(
      "[error] Offers cannot be read, none are available: You have to bootstrap RemoteConfig first"));
  EXPECT_FALSE(Receive("no_ads_free"));
}

TEST(OffersReaderTest, PresetValuesAreKeptAsText) {
  auto offers = Services::Offers::ReadOffers(R"([{"id": "a", "type": 1, "unused": {}, "features": [
    {"type": 0, "Value": 25}, {"type": 0, "Value": "text"}, {"type": 0, "Value": 2.5}, {"type": 0, "Value": true},
    {"type": 0, "Value": {"k": [1]}}, {"type": 3}]}])");
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0].id, "a");
  EXPECT_EQ(offers[0].type, OfferType::Ads);
  ASSERT_TRUE(offers[0].features);
  std::vector<std::string> values;
  for (const auto& feature : *offers[0].features) values.push_back(feature.Value());
  // Text loses its quotes, other values keep their JSON form, and the object comes back without
  // its space: {"k": [1]} becomes {"k":[1]}. The last entry is the feature that has no Value.
  EXPECT_EQ(values, (std::vector<std::string>{"25", "text", "2.5", "true", R"({"k":[1]})", ""}));
  // The reader keeps a feature kind it does not know as its number; skipping such a kind is left
  // to the receiving side.
  EXPECT_EQ((*offers[0].features)[5].type, static_cast<FeatureType>(3));
}

TEST(OffersReaderTest, APresetValueOfAnyDepthIsKeptAsItsText) {
  // That is 200,000 nested arrays, 400,000 characters in all. Code that called itself once per
  // level could run out of stack, whether while parsing, writing or destroying the value.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  auto offers = Services::Offers::ReadOffers(R"([{"id": "a", "type": 1, "features": [{"type": 0, "Value": )" + deep + "}]}]");
  ASSERT_EQ(offers.size(), 1u);
  ASSERT_TRUE(offers[0].features);
  EXPECT_EQ((*offers[0].features)[0].Value(), deep);
}

TEST_F(OffersServiceTest, TheDeveloperMenuRunsItsCommands) {
  BootstrapAds();
  Offers().Bootstrap();
  Services::Offers::AdsDeveloperMenu menu(_engine->ProjectContainer().Resolve<Services::Ads::IAdsService>(),
                                          _engine->ProjectContainer().Resolve<Services::Offers::IOffersService>());
  // Run returns true when it knows the command, not when the command succeeds: "offer no_features"
  // below returns true and reports its failure in the log.
  EXPECT_TRUE(menu.Run("interstitial"));
  Tap("MaxAdCloseButton");
  // The outcome is logged only after the ad has been closed, hence the tap first.
  EXPECT_TRUE(_log.Contains("[info] Developer menu: interstitial: true"));
  EXPECT_TRUE(menu.Run("debug-menu"));
  EXPECT_TRUE(IsShown("MaxMediationDebugger"));
  Tap("MaxDebuggerCloseButton");
  _engine->RunFrame();
  EXPECT_FALSE(IsShown("MaxMediationDebugger"));
  EXPECT_TRUE(menu.Run("banner"));
  EXPECT_TRUE(IsShown("MaxBanner"));
  EXPECT_TRUE(menu.Run("hide-banner"));
  EXPECT_FALSE(IsShown("MaxBanner"));
  EXPECT_TRUE(menu.Run("offer no_features"));
  EXPECT_TRUE(_log.Contains("[error] Developer menu: offer no_features failed: Offer no_features has no features to receive"));
  EXPECT_TRUE(menu.Run("offer no_ads_free"));
  EXPECT_TRUE(_log.Contains("[info] Developer menu: offer no_ads_free: true"));
  // Commands must match exactly: an offer needs an identifier, case counts, and extra words are
  // not ignored.
  for (const char* unknown : {"", "offer ", "Interstitial", "rewarded now"}) EXPECT_FALSE(menu.Run(unknown)) << unknown;
  // Advertising has been switched off by the free offer above, yet a rewarded ad can still be
  // shown. It is closed after one frame, so the logged result is false.
  EXPECT_TRUE(menu.Run("rewarded"));
  _engine->RunFrame();
  Tap("MaxAdCloseButton");
  EXPECT_TRUE(_log.Contains("[info] Developer menu: rewarded ad: false"));
}

}  // namespace
}  // namespace AdsTest
