#include "platform/vendor/ads/max_sdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/scripted_input.h"
#include "platform/render/screen.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/run_frames_until.h"
#include "support/test_engine.h"

namespace {

using Kiln::GameObject;
using Kiln::Max::AdState;
using Kiln::Max::MaxSdk;
using Kiln::Max::MaxSdkSettings;

class MaxSdkTest : public ::testing::Test {
 protected:
  // An initialized SDK that records its callbacks as "<event> <unit> [<code>]".
  void Start(MaxSdkSettings settings) {
    sdk = std::make_unique<MaxSdk>(std::move(settings));
    // Both formats offer the same events, so one loop subscribes to both. The recorders copy the
    // name because they outlive the loop pass that made it.
    for (auto [events, format] : {std::pair{&sdk->Interstitial, "inter"}, std::pair{&sdk->Rewarded, "rewarded"}}) {
      std::string name = format;
      Record(events->OnAdLoadedEvent, name + " loaded");
      Record(events->OnAdDisplayedEvent, name + " displayed");
      Record(events->OnAdClickedEvent, name + " clicked");
      Record(events->OnAdHiddenEvent, name + " hidden");
      _subscriptions.push_back(events->OnAdLoadFailedEvent.Subscribe(
          [this, name](std::string unit, int code) { calls.push_back(name + " load failed " + unit + " " + std::to_string(code)); }));
      _subscriptions.push_back(events->OnAdDisplayFailedEvent.Subscribe([this, name](std::string unit, int code) {
        calls.push_back(name + " display failed " + unit + " " + std::to_string(code));
      }));
    }
    _subscriptions.push_back(sdk->OnAdReceivedRewardEvent.Subscribe(
        [this](std::string unit, Kiln::Max::MaxReward reward) { calls.push_back("reward " + unit + " " + reward.ToString()); }));
    sdk->InitializeSdk();
    // A failed ASSERT returns from Start alone; the test body would still go on.
    ASSERT_TRUE(TestSupport::RunFramesUntil(*engine, [&] { return sdk->IsInitialized(); }));
  }
  void Record(Kiln::Notifier<std::string>& event, std::string name) {
    _subscriptions.push_back(event.Subscribe([this, name](std::string unit) { calls.push_back(name + " " + unit); }));
  }
  Kiln::Vec2 CentreOf(const std::string& name) {
    GameObject* element = GameObject::Find(name);
    // EXPECT, not ASSERT, because this function returns a value and gtest's ASSERT needs a void
    // one; hence the null check that follows.
    EXPECT_NE(element, nullptr) << name;
    return element ? element->GetComponent<Kiln::RectTransform>()->ScreenRect().Center() : Kiln::Vec2{};
  }
  // A tap as a headless run scripts it, played through the engine's input.
  void ScriptedTap(const std::string& name) {
    Kiln::Vec2 at = CentreOf(name);
    engine->Input().Play(Kiln::ScriptedInput({{0.0, Kiln::TouchAction::Down, 0, at}, {0.05, Kiln::TouchAction::Up, 0, at}}));
    // Long enough to play both the press at 0.0 and the release at 0.05. These 0.1 seconds also
    // count towards a running ad or load.
    engine->Advance(0.1);
  }
  // The named object and its Text must exist; neither is checked here.
  std::string TextOf(const std::string& name) { return GameObject::Find(name)->GetComponent<Kiln::Text>()->text; }

  TestSupport::TestEngine engine;
  std::unique_ptr<MaxSdk> sdk;
  std::vector<std::string> calls;

 private:
  // Keeps the recorders subscribed. Some tests destroy the SDK first, so these handles must be
  // able to outlive the events they came from.
  std::vector<Kiln::Subscription> _subscriptions;
};

TEST_F(MaxSdkTest, LoadsAnswerAfterTheLatencyFilledOrFailedWithTheCodesInTurn) {
  // With a fill rate of 0 each load fails, and the codes are used in a cycle: 204, -1009, then 204
  // again for the third attempt.
  Start({.fillRate = 0.0f, .failureCodes = {204, -1009}, .loadLatencySeconds = 1.0});
  for (int attempt = 0; attempt < 3; ++attempt) {
    sdk->LoadInterstitial("i");
    sdk->LoadInterstitial("i");  // already loading: no second answer
    EXPECT_EQ(sdk->StateOf("i"), AdState::Loading);
    // The answer is due at 1.0: 0.9 is still too early, and the further 0.2 passes it.
    engine->Advance(0.9);
    EXPECT_EQ(sdk->StateOf("i"), AdState::Loading);
    engine->Advance(0.2);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"inter load failed i 204", "inter load failed i -1009",
                                             "inter load failed i 204"}));
  calls.clear();
  // Settings can be changed while the SDK runs and apply to the loads that follow.
  sdk->Settings().fillRate = 1.0f;
  sdk->LoadRewardedAd("r");
  engine->Advance(1.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"rewarded loaded r"}));
  EXPECT_TRUE(sdk->IsRewardedAdReady("r"));
  EXPECT_FALSE(sdk->IsInterstitialReady("r")) << "a unit is of one format";
}

TEST_F(MaxSdkTest, AShownRewardedAdCountsDownGrantsItsRewardAndClosesOnAScriptedTap) {
  Start({.loadLatencySeconds = 0.0, .rewardedSeconds = 3.0});
  sdk->LoadRewardedAd("r");
  engine->RunFrame();
  // Drops the load callback so that the list below starts with the show.
  calls.clear();
  sdk->ShowRewardedAd("r");
  EXPECT_EQ(sdk->StateOf("r"), AdState::Showing);
  engine->RunFrame();
  EXPECT_EQ(TextOf("MaxAdCountdown"), "Reward in 3 s");
  ScriptedTap("MaxAdLearnMoreButton");
  // Together with the 0.1 of the tap this passes the 3 seconds, so the reward comes before the ad
  // is closed.
  engine->Advance(3.0);
  EXPECT_EQ(TextOf("MaxAdCountdown"), "Reward granted");
  ScriptedTap("MaxAdCloseButton");
  EXPECT_EQ(calls, (std::vector<std::string>{"rewarded displayed r", "rewarded clicked r", "reward r 10 coins",
                                             "rewarded hidden r"}));
  EXPECT_EQ(GameObject::Find("MaxRewardedAd"), nullptr);
  EXPECT_EQ(sdk->StateOf("r"), AdState::Idle);
}

TEST_F(MaxSdkTest, ShowsThatCannotDisplayFailInALaterFrame) {
  Start({.loadLatencySeconds = 0.0});
  // Nothing has been loaded for this unit, so the show is answered with -24, but only once a frame
  // runs.
  sdk->ShowInterstitial("i");
  EXPECT_TRUE(calls.empty()) << "never from inside the call";
  engine->RunFrame();
  sdk->LoadInterstitial("i");
  sdk->LoadRewardedAd("r");
  engine->RunFrame();
  sdk->ShowInterstitial("i");
  // The interstitial is still on screen, so this show fails with -23.
  sdk->ShowRewardedAd("r");
  // Set after the show was called and before its answer, yet the answer is still -23: the reason
  // is fixed at the time of the call.
  sdk->Settings().displayFailureCode = -4205;
  engine->RunFrame();
  EXPECT_EQ(calls, (std::vector<std::string>{"inter display failed i -24", "inter loaded i", "rewarded loaded r",
                                             "inter displayed i", "rewarded display failed r -23"}));
  EXPECT_TRUE(sdk->IsRewardedAdReady("r")) << "the ad that could not go on screen is kept";
}

TEST_F(MaxSdkTest, AnAdShownInTheFrameTheLastOneClosedIsDisplayed) {
  Start({.loadLatencySeconds = 0.0});
  sdk->LoadRewardedAd("r");
  sdk->LoadInterstitial("i");
  engine->RunFrame();
  sdk->ShowRewardedAd("r");
  Kiln::Vec2 close = CentreOf("MaxAdCloseButton");
  // Sends the pointer events directly rather than through ScriptedTap, which would advance time;
  // the close and the next show must fall in the same frame. Were the closed ad still counted as
  // showing, the interstitial would be refused.
  engine->Events().Pointer(Kiln::PointerPhase::Down, close);
  engine->Events().Pointer(Kiln::PointerPhase::Up, close);
  sdk->ShowInterstitial("i");
  EXPECT_EQ(calls.back(), "inter displayed i");
  EXPECT_NE(GameObject::Find("MaxInterstitialAd"), nullptr);
}

TEST_F(MaxSdkTest, TheDebuggerListsTheUnitsAndFollowsTheirStates) {
  Start({.fillRate = 0.0f, .loadLatencySeconds = 0.5});
  sdk->CreateBanner("b", Kiln::Max::BannerPosition::BottomCenter);
  sdk->LoadInterstitial("i");
  sdk->ShowMediationDebugger();
  engine->RunFrame();
  // Finds the list and reads its children anew on each call, so lines that were added or rebuilt
  // since are seen.
  auto lines = [&] {
    std::vector<std::string> texts;
    for (const auto& line : GameObject::Find("MaxDebuggerLines")->Children()) texts.push_back(line->GetComponent<Kiln::Text>()->text);
    return texts;
  };
  EXPECT_EQ(lines(), (std::vector<std::string>{"SDK key: ", "Initialized: yes", "User consent: no", "Banner b: Ready",
                                               "Interstitial i: Loading"}));
  // Passes the latency of 0.5, so the interstitial's line turns from Loading to Failed. The
  // rewarded unit is requested afterwards and is listed without another frame.
  engine->Advance(0.6);
  sdk->LoadRewardedAd("r");
  EXPECT_EQ(lines(), (std::vector<std::string>{"SDK key: ", "Initialized: yes", "User consent: no", "Banner b: Ready",
                                               "Interstitial i: Failed (204)", "Rewarded r: Loading"}));
  ScriptedTap("MaxDebuggerCloseButton");
  EXPECT_EQ(GameObject::Find("MaxMediationDebugger"), nullptr);
}

TEST_F(MaxSdkTest, ABannerShownAtTheBottomCoversThatStripOfTheScreenUntilItIsHidden) {
  Start({.loadLatencySeconds = 0.0});
  sdk->CreateBanner("b", Kiln::Max::BannerPosition::BottomCenter);
  // Creating a banner reserves no space; only showing it does.
  EXPECT_EQ(Kiln::Screen::BottomInset(), 0.0f);
  sdk->ShowBanner("b");
  const float height = GameObject::Find("MaxBanner")->GetComponent<Kiln::RectTransform>()->sizeDelta.y;
  EXPECT_GT(height, 0.0f);
  EXPECT_EQ(Kiln::Screen::BottomInset(), height);
  sdk->HideBanner("b");
  EXPECT_EQ(Kiln::Screen::BottomInset(), 0.0f);
  sdk->ShowBanner("b");
  // The inset is read from Screen, not from the SDK, so it would stay behind if destroying the SDK
  // with a banner up did not reset it.
  sdk.reset();
  EXPECT_EQ(Kiln::Screen::BottomInset(), 0.0f);
}

TEST_F(MaxSdkTest, TheOverlayIsAboveTheGameAndSurvivesSceneLoads) {
  Start({.loadLatencySeconds = 0.0});
  engine->Scenes().RegisterScene("Game", 1, [](Kiln::Scene& scene, Kiln::Container&) { GameObject::Create("Board", scene); });
  sdk->CreateBanner("b", Kiln::Max::BannerPosition::BottomCenter);
  sdk->ShowBanner("b");
  // A single mode load replaces the loaded scenes, so the overlay survives only because it lives
  // in the persistent scene.
  engine->Scenes().LoadSceneAsync("Game", Kiln::LoadSceneMode::Single);
  engine->Advance(0.1);
  GameObject* overlay = GameObject::Find(MaxSdk::kOverlayName);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->GetScene(), &engine->Scenes().PersistentScene());
  EXPECT_NE(GameObject::Find("MaxBanner"), nullptr);
}

TEST_F(MaxSdkTest, DestroyingTheSdkRemovesItsOverlaysAndDropsTheAnswersStillToCome) {
  Start({.loadLatencySeconds = 1.0});
  sdk->LoadInterstitial("i");
  engine->Advance(1.1);
  sdk->ShowInterstitial("i");
  sdk->LoadRewardedAd("r");
  // Taken while the ad is still up, since the button can no longer be found once the SDK is gone.
  Kiln::Vec2 close = CentreOf("MaxAdCloseButton");
  sdk.reset();
  engine->Events().Pointer(Kiln::PointerPhase::Down, close);
  engine->Events().Pointer(Kiln::PointerPhase::Up, close);
  // Runs past the second at which the rewarded load would have answered. Neither that answer nor a
  // hidden event for the open ad may reach the recorders.
  engine->Advance(2.0);
  EXPECT_EQ(GameObject::Find(MaxSdk::kOverlayName), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"inter loaded i", "inter displayed i"}));
}

TEST_F(MaxSdkTest, AListenerMayDestroyTheSdkInsideItsCallback) {
  Start({.loadLatencySeconds = 0.0, .rewardedSeconds = 1.0});
  sdk->LoadRewardedAd("r");
  engine->RunFrame();
  sdk->ShowRewardedAd("r");
  // The SDK is deleted while it is raising this very event, so after the callback returns it must
  // not touch its own members. The ad on screen has to go with it.
  Kiln::Subscription destroyer = sdk->OnAdReceivedRewardEvent.Subscribe([this](std::string, Kiln::Max::MaxReward) { sdk.reset(); });
  engine->Advance(1.5);
  EXPECT_EQ(sdk, nullptr);
  EXPECT_EQ(GameObject::Find("MaxRewardedAd"), nullptr);
}

}  // namespace
