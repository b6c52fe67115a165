/*
 * Drives the ads adapter against a simulated ad SDK and checks what callers see: task results, log
 * lines, analytics events and the SDK's state for each unit. Most tests initialize the adapter
 * from the container, run frames until an ad is ready, request a show and tap the ad's buttons.
 * Settings such as fill rate, latency and failure codes are changed between steps to force the
 * next load or show to fail. Retry waits are measured in game time, frame by frame. The last two
 * tests build their own adapter, so that they control when its last reference goes.
 */
#include "services/ads/adapters/applovin_ads_adapter.h"

#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/ui/image.h"

namespace AdsTest {
namespace {

using Services::Ads::Adapters::ApplovinAdsAdapter;
using Services::Ads::Adapters::IAdsAdapter;

class ApplovinAdsAdapterTest : public AdsFixture {
 protected:
  // The reference stays valid after the temporary pointer is gone only because the container keeps
  // the adapter.
  IAdsAdapter& Adapter() { return *_engine->ProjectContainer().Resolve<IAdsAdapter>(); }
  // Drops the lines of other writers, so that a test can compare the adapter's whole output, order
  // included, and notice an extra line.
  std::vector<std::string> AdapterLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : _log.Lines()) {
      if (line.find("ApplovinAdsAdapter") != std::string::npos) lines.push_back(line);
    }
    return lines;
  }
  // The game time of every change of the unit's state into `state`, while running `seconds`.
  std::vector<double> TimesOf(const std::string& unit, Kiln::Max::AdState state, double seconds) {
    std::vector<double> times;
    // The state held at the call is the starting point and not a change, so a unit already in the
    // wanted state adds no time. Sampling happens once per frame, so a state entered and left
    // within one frame goes unseen.
    Kiln::Max::AdState last = Sdk().StateOf(unit);
    // The end is set in game time, which stands still at a time scale of 0. Restore the scale
    // before calling this, or the loop never ends.
    for (double end = _engine->Loop().Time().time + seconds; _engine->Loop().Time().time < end;) {
      _engine->RunFrame();
      Kiln::Max::AdState now = Sdk().StateOf(unit);
      if (now != last && now == state) times.push_back(_engine->Loop().Time().time);
      last = now;
    }
    return times;
  }
};

TEST_F(ApplovinAdsAdapterTest, InitializationStartsTheSdkLoadsBothFormatsAndMakesTheBanner) {
  Kiln::Task<void> init = Adapter().Initialize();
  // Checked before any frame has run: the key is handed over within the call to Initialize itself.
  EXPECT_EQ(Sdk().SdkKey(), "sdk-key");
  RunUntilCompleted(init);
  // The full list has no "loading completed" line, so initialization ends without waiting for the
  // loads it started.
  EXPECT_EQ(AdapterLines(), (std::vector<std::string>{"[info] ApplovinAdsAdapter: initializing start",
                                                      "[info] ApplovinAdsAdapter: inter loading start",
                                                      "[info] ApplovinAdsAdapter: rewarded loading start",
                                                      "[info] ApplovinAdsAdapter: initializing completed"}));
  EXPECT_EQ(_analytics->events, (std::vector<std::string>{"applovin_inter_load_start", "applovin_rewarded_load_start"}));
  EXPECT_EQ(Sdk().StateOf(kBannerUnit), Kiln::Max::AdState::Ready);
  ASSERT_TRUE(TestSupport::RunFramesUntil(*_engine, [&] { return Adapter().IsRewardedAvailable(); }));
  EXPECT_TRUE(_log.Contains("[info] ApplovinAdsAdapter: inter loading completed"));
  EXPECT_TRUE(_log.Contains("[info] ApplovinAdsAdapter: rewarded loading completed"));
  EXPECT_EQ(_analytics->Count("applovin_inter_load_success"), 1u);
  EXPECT_EQ(_analytics->Count("applovin_rewarded_load_success"), 1u);

  // A second call has nothing left to do and returns a finished task without a frame passing.
  Kiln::Task<void> again = Adapter().Initialize();
  EXPECT_TRUE(again.IsCompleted());
  _engine->Advance(1.0);
  EXPECT_EQ(_analytics->Count("applovin_inter_load_start"), 1u) << "the callbacks are not subscribed twice";
}

TEST_F(ApplovinAdsAdapterTest, FailedLoadsWaitAsTheTableSaysInGameTimeAndASuccessResetsTheWait) {
  EXPECT_EQ(ApplovinAdsAdapter::LoadWaitMs(0), 0);
  // The wait is the square of the failure count in seconds, capped at 60 s: 7 gives 49000, while 8
  // would give 64000 and is cut to 60000. The count 1 << 30 checks that a huge value ends at the
  // cap; its square times 1000 would overflow even 64 bits.
  for (auto [failures, ms] : std::vector<std::pair<int, int>>{
           {1, 1000}, {2, 4000}, {3, 9000}, {4, 16000}, {5, 25000}, {6, 36000}, {7, 49000}, {8, 60000}, {1 << 30, 60000}}) {
    EXPECT_EQ(ApplovinAdsAdapter::LoadWaitMs(failures), ms) << failures;
  }
  Sdk().Settings().fillRate = 0.0f;
  // Two codes because two loads start: the interstitial's comes first and fails with 204, the
  // rewarded one's second and fails with -1009.
  Sdk().Settings().failureCodes = {204, -1009};
  // Without latency a load ends almost as soon as it starts, so the measured gaps are the waits
  // alone.
  Sdk().Settings().loadLatencySeconds = 0.0;
  RunUntilCompleted(Adapter().Initialize());
  std::vector<double> failed;
  std::vector<double> started;
  Kiln::Max::AdState last = Sdk().StateOf(kInterUnit);
  // Collects by hand instead of through TimesOf because both kinds of change are needed from the
  // same run of frames.
  while (failed.size() < 3) {
    _engine->RunFrame();
    Kiln::Max::AdState now = Sdk().StateOf(kInterUnit);
    if (now != last && now == Kiln::Max::AdState::Failed) failed.push_back(_engine->Loop().Time().time);
    if (now != last && now == Kiln::Max::AdState::Loading) started.push_back(_engine->Loop().Time().time);
    last = now;
  }
  // The first load began before the sampling, so only the retries are counted: three failures with
  // two starts between them. That makes started[i] the retry that follows failed[i].
  ASSERT_EQ(started.size(), 2u);
  EXPECT_NEAR(started[0] - failed[0], 1.0, 0.05);
  EXPECT_NEAR(started[1] - failed[1], 4.0, 0.05);
  EXPECT_TRUE(_log.Contains("[info] ApplovinAdsAdapter: inter loading failed with code 204"));
  EXPECT_TRUE(_log.Contains("[info] ApplovinAdsAdapter: rewarded loading failed with code -1009"));

  // The wait does not move while the game is paused.
  _engine->Loop().SetTimeScale(0.0f);
  // Longer than the 9 s wait after the third failure, so a wait that ignored the time scale would
  // have ended by now.
  _engine->Advance(20.0);
  EXPECT_EQ(Sdk().StateOf(kInterUnit), Kiln::Max::AdState::Failed);
  _engine->Loop().SetTimeScale(1.0f);
  Sdk().Settings().fillRate = 1.0f;
  // With the fill rate back at 1 and no latency, the moment the unit becomes ready stands for the
  // start of the fourth load.
  std::vector<double> fourth = TimesOf(kInterUnit, Kiln::Max::AdState::Ready, 10.0);
  ASSERT_EQ(fourth.size(), 1u);
  EXPECT_NEAR(fourth[0] - failed[2], 9.0, 0.05) << "the fourth load starts 9000 ms after the third failure";
  EXPECT_EQ(_analytics->Count("applovin_inter_load_fail"), 3u);

  // After the success, a failure is followed by the first wait of the table again.
  Sdk().Settings().fillRate = 0.0f;
  // The ad that is already loaded can still be shown at a fill rate of 0; only the load after its
  // dismissal will fail.
  Kiln::Task<bool> shown = Adapter().TryShowInterstitial();
  Tap("MaxAdCloseButton");
  EXPECT_TRUE(shown.Result());
  EXPECT_EQ(Sdk().StateOf(kInterUnit), Kiln::Max::AdState::Loading) << "no wait after a success";
  // The two windows follow each other. The failure falls in the first 0.5 s and the retry 1 s
  // after it, inside the next 2 s. That retry fails at once and the following wait is 4 s, so
  // exactly one restart is seen.
  std::vector<double> failedAgain = TimesOf(kInterUnit, Kiln::Max::AdState::Failed, 0.5);
  std::vector<double> restarted = TimesOf(kInterUnit, Kiln::Max::AdState::Loading, 2.0);
  ASSERT_EQ(failedAgain.size(), 1u);
  ASSERT_EQ(restarted.size(), 1u);
  EXPECT_NEAR(restarted[0] - failedAgain[0], 1.0, 0.05);
}

TEST_F(ApplovinAdsAdapterTest, EveryShowOfAReadyInterstitialIsReportedAndItsDismissalToo) {
  RunUntilCompleted(Adapter().Initialize());
  // The second round shows the ad that was loaded after the first dismissal, so it also proves
  // that the callbacks keep working from one ad to the next.
  for (int round = 1; round <= 2; ++round) {
    ASSERT_TRUE(TestSupport::RunFramesUntil(*_engine, [&] { return Adapter().IsInterstitialAvailable(); }));
    // Removes the load events, so that the list compared below begins with the show request.
    _analytics->events.clear();
    Kiln::Task<bool> shown = Adapter().TryShowInterstitial();
    _engine->Advance(1.0);
    EXPECT_TRUE(Kiln::GameObject::Find("MaxAdCountdown") != nullptr);
    Tap("MaxAdLearnMoreButton");
    // A click leaves the ad open; only closing it completes the caller's task.
    EXPECT_FALSE(shown.IsCompleted());
    Tap("MaxAdCloseButton");
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(shown.Result());
    // The "show" event comes with the request and the "shown" event with the dismissal, which is
    // why the click stands between them. The new load starts last.
    EXPECT_EQ(_analytics->events, (std::vector<std::string>{"applovin_inter_show", "applovin_inter_clicked",
                                                            "applovin_inter_shown", "applovin_inter_load_start"}))
        << round;
  }
  EXPECT_TRUE(_log.Contains("[info] ApplovinAdsAdapter: inter clicked"));
  EXPECT_TRUE(_log.Contains("[info] ApplovinAdsAdapter: inter dismissed"));
}

TEST_F(ApplovinAdsAdapterTest, ARewardedAdEarnsItsRewardAtTheEndOfItsCountdown) {
  RunUntilCompleted(Adapter().Initialize());
  ASSERT_TRUE(TestSupport::RunFramesUntil(*_engine, [&] { return Adapter().IsRewardedAvailable(); }));
  _analytics->events.clear();
  Kiln::Task<bool> shown = Adapter().TryShowRewarded();
  // The extra 0.1 s carries the game past the end of the countdown, so that the reward is given
  // before the ad is closed.
  _engine->Advance(_settings.rewardedSeconds + 0.1);
  EXPECT_TRUE(_log.Contains("[info] ApplovinAdsAdapter: reward received 10 coins"));
  Tap("MaxAdCloseButton");
  ASSERT_TRUE(shown.IsCompleted());
  EXPECT_TRUE(shown.Result());
  EXPECT_EQ(_analytics->events, (std::vector<std::string>{"applovin_rewarded_show", "applovin_rewarded_shown",
                                                          "applovin_rewarded_closed", "applovin_rewarded_load_start"}));
  EXPECT_TRUE(_log.Contains("[info] ApplovinAdsAdapter: rewarded displayed"));
  EXPECT_TRUE(_log.Contains("[info] ApplovinAdsAdapter: rewarded dismissed"));

  // The next rewarded ad starts without the reward of the last one.
  ASSERT_TRUE(TestSupport::RunFramesUntil(*_engine, [&] { return Adapter().IsRewardedAvailable(); }));
  Kiln::Task<bool> closedEarly = Adapter().TryShowRewarded();
  _engine->RunFrame();
  // Closed after one frame, well before the countdown ends. A reward flag left over from the
  // previous ad would turn this result into true.
  Tap("MaxAdCloseButton");
  EXPECT_FALSE(closedEarly.Result());
}

TEST_F(ApplovinAdsAdapterTest, AShowWithoutAReadyAdGivesFalseAtOnceWithoutAnEvent) {
  EXPECT_FALSE(Adapter().TryShowInterstitial().Result()) << "before initialization";
  Sdk().Settings().fillRate = 0.0f;
  RunUntilCompleted(Adapter().Initialize());
  // The failed initialization loads reported events of their own; they are cleared so that the
  // empty list speaks for the two show requests only.
  _analytics->events.clear();
  Kiln::Task<bool> inter = Adapter().TryShowInterstitial();
  Kiln::Task<bool> rewarded = Adapter().TryShowRewarded();
  // No frame runs between the requests and this check, so both tasks must come back already
  // finished.
  ASSERT_TRUE(inter.IsCompleted() && rewarded.IsCompleted());
  EXPECT_FALSE(inter.Result());
  EXPECT_FALSE(rewarded.Result());
  EXPECT_TRUE(_analytics->events.empty());
}

TEST_F(ApplovinAdsAdapterTest, ADisplayFailureGivesFalseAndLoadsAgainWithoutCountingAsALoadFailure) {
  RunUntilCompleted(Adapter().Initialize());
  ASSERT_TRUE(TestSupport::RunFramesUntil(*_engine, [&] { return Adapter().IsInterstitialAvailable(); }));
  // Set once the ad is ready, so the load succeeds and only the display fails.
  Sdk().Settings().displayFailureCode = -4205;
  Kiln::Task<bool> shown = Adapter().TryShowInterstitial();
  RunUntilCompleted(shown);
  EXPECT_FALSE(shown.Result());
  EXPECT_TRUE(_log.Contains("[info] ApplovinAdsAdapter: inter failed to display with code -4205"));
  // Had the failure been counted, the unit would first sit through the 1000 ms wait.
  EXPECT_EQ(Sdk().StateOf(kInterUnit), Kiln::Max::AdState::Loading) << "loaded again at once: no load failure counted";
  EXPECT_EQ(_analytics->Count("applovin_inter_shown"), 0u);
}

// A later show request used to leave the earlier caller waiting for ever.
TEST_F(ApplovinAdsAdapterTest, AShowRequestThatReplacesAPendingOneCompletesTheEarlierWithFalse) {
  RunUntilCompleted(Adapter().Initialize());
  ASSERT_TRUE(TestSupport::RunFramesUntil(*_engine, [&] { return Adapter().IsRewardedAvailable(); }));
  Kiln::Task<bool> first = Adapter().TryShowRewarded();
  ASSERT_FALSE(first.IsCompleted());
  // The second request ends the first with false before it looks for an ad. The only ad is the one
  // on screen, so the second gets false as well.
  Kiln::Task<bool> second = Adapter().TryShowRewarded();
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_FALSE(first.Result());
  ASSERT_TRUE(second.IsCompleted()) << "the ad on screen is not ready again";
  EXPECT_FALSE(second.Result());
  // Both callers have their answer by now, so this dismissal arrives with nobody waiting for it
  // and must still take the ad off the screen.
  Tap("MaxAdCloseButton");
  EXPECT_FALSE(IsShown("MaxRewardedAd"));
}

TEST_F(ApplovinAdsAdapterTest, TheBannerIsReportedOnEveryShowAndDrawnAtTheBottomCentreOnWhite) {
  Adapter().ShowBanner();
  EXPECT_EQ(_analytics->Count("banner_complete"), 1u) << "also without a banner";
  RunUntilCompleted(Adapter().Initialize());
  Adapter().ShowBanner();
  Adapter().ShowBanner();
  EXPECT_EQ(_analytics->Count("banner_complete"), 3u);
  Kiln::GameObject* banner = Kiln::GameObject::Find("MaxBanner");
  ASSERT_NE(banner, nullptr);
  Kiln::Rect rect = banner->GetComponent<Kiln::RectTransform>()->ScreenRect();
  // The expected centre and bottom edge belong to a screen 720 wide and 1280 high, with y growing
  // downwards.
  EXPECT_NEAR(rect.Center().x, 360.0f, 0.01f);
  EXPECT_NEAR(rect.y + rect.height, 1280.0f, 0.01f);
  EXPECT_EQ(banner->GetComponent<Kiln::Image>()->GetSprite().color, Kiln::kWhite);
  Adapter().HideBanner();
  EXPECT_FALSE(IsShown("MaxBanner"));
}

TEST_F(ApplovinAdsAdapterTest, ALoadWaitingWhenTheAdapterGoesLoadsNothing) {
  // A separate SDK and adapter, because the container would keep its own adapter alive after the
  // test lets go.
  auto sdk = std::make_shared<Kiln::Max::MaxSdk>(Kiln::Max::MaxSdkSettings{.fillRate = 0.0f, .loadLatencySeconds = 0.0});
  auto config = _engine->ProjectContainer().Resolve<Configs::AdsConfig>();
  auto adapter = std::make_shared<ApplovinAdsAdapter>(config, _analytics, sdk);
  RunUntilCompleted(adapter->Initialize());
  ASSERT_TRUE(TestSupport::RunFramesUntil(*_engine, [&] { return sdk->StateOf(kInterUnit) == Kiln::Max::AdState::Failed; }));
  adapter.reset();
  // The wait after a first failure is 1 s, so 2 s carry the game past the moment at which the
  // retry would have come due.
  _engine->Advance(2.0);
  EXPECT_EQ(sdk->StateOf(kInterUnit), Kiln::Max::AdState::Failed);
}

// The owner of the last reference to the adapter, which lets it go once its ad has ended.
Kiln::Task<bool> ReleaseWhenEnded(std::shared_ptr<ApplovinAdsAdapter> adapter) {
  // The adapter is a parameter by value and so lives in the coroutine's frame until reset, however
  // long the ad takes. The caller must move its pointer in, or the reset would not release the
  // last reference.
  Kiln::Task<bool> shown = adapter->TryShowRewarded();
  const bool rewarded = co_await shown;
  adapter.reset();
  co_return rewarded;
}

// A caller resumed by the end of its ad may let the adapter go there and then: the adapter
// touches nothing of itself afterwards, however the ad ended.
TEST_F(ApplovinAdsAdapterTest, ACallerMayLetTheAdapterGoWhenItsAdEnds) {
  enum class End { Closed, DisplayFailed, Replaced };
  for (End end : {End::Closed, End::DisplayFailed, End::Replaced}) {
    auto sdk = std::make_shared<Kiln::Max::MaxSdk>(Kiln::Max::MaxSdkSettings{.loadLatencySeconds = 0.0});
    auto adapter = std::make_shared<ApplovinAdsAdapter>(_engine->ProjectContainer().Resolve<Configs::AdsConfig>(),
                                                        _analytics, sdk);
    RunUntilCompleted(adapter->Initialize());
    ASSERT_TRUE(TestSupport::RunFramesUntil(*_engine, [&] { return adapter->IsRewardedAvailable(); }));
    if (end == End::DisplayFailed) sdk->Settings().displayFailureCode = -4205;
    // The owning pointer moves into the coroutine below. This plain one is used once, for the
    // replacing request, while the coroutine still holds the adapter.
    ApplovinAdsAdapter* raw = adapter.get();
    Kiln::Task<bool> shown = ReleaseWhenEnded(std::move(adapter));
    if (end == End::Closed) {
      _engine->RunFrame();
      Tap("MaxAdCloseButton");
    } else if (end == End::DisplayFailed) {
      RunUntilCompleted(shown);
    } else {
      // This call ends the first request, which resumes the coroutine and releases the adapter
      // while TryShowRewarded is still running on it. The call must still return a finished task
      // with false.
      Kiln::Task<bool> replacing = raw->TryShowRewarded();
      ASSERT_TRUE(replacing.IsCompleted());
      EXPECT_FALSE(replacing.Result());
    }
    ASSERT_TRUE(shown.IsCompleted()) << static_cast<int>(end);
    // False in all three cases: the closed ad was shut after one frame, before its reward, and the
    // other two never got that far.
    EXPECT_FALSE(shown.Result());
    sdk.reset();
    // Runs frames after both the adapter and the test's SDK pointer are gone, so that any callback
    // still scheduled would fire now.
    _engine->Advance(1.0);
  }
}

}  // namespace
}  // namespace AdsTest
