#include "app/developer_menu.h"

#include <gtest/gtest.h>

#include "app/app_bootstrapped_signal.h"
#include "platform/async/completion_source.h"
#include "platform/di/signal_bus.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace {

using Services::Ads::IAdsService;

// Advertising that records what it is asked for; its ads load on the first check.
class RecordingAds final : public IAdsService {
 public:
  // Kept in order of call, so a test can check the sequence as well as the presence of a call.
  std::vector<std::string> calls;
  bool IsAdsEnabled() const override { return true; }
  bool IsInterstitialAvailable() override { return true; }
  bool IsRewardedAvailable() override { return true; }
  Kiln::Task<void> Bootstrap() override {
    calls.push_back("bootstrap");
    co_return;
  }
  Kiln::Task<bool> TryShowInterstitial() override {
    calls.push_back("interstitial");
    // False here and true for the rewarded ad, so the log lines show that each command reports its
    // own result.
    co_return false;
  }
  Kiln::Task<bool> TryShowRewarded() override {
    calls.push_back("rewarded");
    // The call is already recorded when this wait begins, and the ad then counts as showing until
    // the test completes reward. That gap is what lets a test see whether the next command holds
    // back.
    co_await reward;
    co_return true;
  }
  void ShowDebugMenu() override { calls.push_back("debug menu"); }
  void ShowBanner() override { calls.push_back("banner"); }
  void HideBanner() override { calls.push_back("no banner"); }
  void SetAdsEnabled(bool) override {}
  Kiln::CompletionSource<void> reward;
};

class RecordingOffers final : public Services::Offers::IOffersService {
 public:
  std::vector<std::string> received;
  bool bootstrapped = false;
  Kiln::Task<bool> TryReceiveOffer(std::string offerId) override {
    received.push_back(offerId);
    co_return true;
  }
  void Bootstrap() override { bootstrapped = true; }
};

// Remote values with one offer; its bootstrap ends when the test says, or fails.
class RemoteOffers final : public Services::RemoteConfig::IRemoteConfigService {
 public:
  // False lets the bootstrap finish at once. True makes it wait for fetched, which the test
  // completes with a result or with an exception.
  bool holdBootstrap = false;
  Kiln::CompletionSource<void> fetched;
  Kiln::Task<void> Bootstrap() override {
    if (holdBootstrap) co_await fetched;
  }
  // The key is ignored: a lookup gives the same list with the single offer "gift", which the panel
  // shows as "Offer gift".
  KestrelSdk::Prism::Parameters::ParameterVariant GetValue(const std::string&) override {
    return KestrelSdk::Prism::Parameters::ParameterVariant(
        nlohmann::ordered_json::parse(R"([{"id": "gift", "type": 2, "features": [{"type": 0, "Value": true}]}])"));
  }
};

class DeveloperMenuTest : public ::testing::Test {
 protected:
  // The signal is declared on the bus before the starter that reacts to it is made, and the menu
  // comes last because it is given the starter.
  DeveloperMenuTest() {
    bus->DeclareSignal<App::AppBootstrappedSignal>(true);
    starter = std::make_shared<App::LateServicesStarter>(bus, remote, ads, offers);
    menu.emplace(std::make_shared<Services::Offers::AdsDeveloperMenu>(ads, offers), remote, starter);
  }
  // Null when no object has the name or when it has no Button. The search is made anew on each
  // call because closing the panel removes its objects, so a kept pointer would dangle.
  Kiln::Button* ButtonNamed(const std::string& name) {
    Kiln::GameObject* object = Kiln::GameObject::Find(name);
    return object ? object->GetComponent<Kiln::Button>() : nullptr;
  }
  // Presses and releases at the middle of the button's screen rectangle through the event system,
  // as a real pointer would, so the panel must have been laid out first. No frame is run here; the
  // caller does that when it needs one.
  void Click(const Kiln::Button& button) {
    Kiln::Vec2 centre = button.Owner().GetComponent<Kiln::RectTransform>()->ScreenRect().Center();
    engine->Events().Pointer(Kiln::PointerPhase::Down, centre);
    engine->Events().Pointer(Kiln::PointerPhase::Up, centre);
  }

  // Members are destroyed in reverse order, so the menu goes first and the engine last. Keep the
  // engine at the top, because the menu's panel lives in it.
  TestSupport::TestEngine engine;
  std::shared_ptr<Kiln::SignalBus> bus = std::make_shared<Kiln::SignalBus>();
  std::shared_ptr<RecordingAds> ads = std::make_shared<RecordingAds>();
  std::shared_ptr<RecordingOffers> offers = std::make_shared<RecordingOffers>();
  std::shared_ptr<RemoteOffers> remote = std::make_shared<RemoteOffers>();
  std::shared_ptr<App::LateServicesStarter> starter;
  std::optional<App::DeveloperMenu> menu;
};

TEST_F(DeveloperMenuTest, ThePanelOffersEveryActionAndEveryOfferAndClosesAsOneIsPressed) {
  menu->Toggle();
  engine->RunFrame();
  ASSERT_TRUE(menu->IsOpen());
  for (const std::string name : {"Interstitial", "Rewarded ad", "Banner on", "Banner off", "Ads debug menu", "Offer gift", "Close"}) {
    EXPECT_NE(ButtonNamed(name), nullptr) << name;
  }
  Click(*ButtonNamed("Banner on"));
  engine->RunFrame();
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(Kiln::GameObject::Find(App::DeveloperMenu::kPanelName), nullptr);
  menu->Toggle();
  engine->RunFrame();
  Click(*ButtonNamed("Offer gift"));
  // No frame runs between the click and this call, so the click itself must have closed the panel.
  // If it were still open, this call would close it, the one below would open it again, and the
  // final IsOpen check would fail.
  menu->Toggle();
  engine->RunFrame();
  menu->Toggle();  // closed again without pressing anything
  engine->RunFrame();
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(ads->calls, std::vector<std::string>{"banner"});
  EXPECT_EQ(offers->received, std::vector<std::string>{"gift"});
}

TEST_F(DeveloperMenuTest, CommandsWaitForTheLateStartsAndEachRunsToItsEnd) {
  TestSupport::LogCapture log;
  // Given before the bootstrap signal, so all three must wait. Afterwards they run in list order,
  // each one finished before the next begins.
  menu->RunWhenStarted({"rewarded", "offer gift", "interstitial"});
  engine->Advance(1.0);
  EXPECT_TRUE(ads->calls.empty()) << "nothing before advertising has started";
  bus->Fire(App::AppBootstrappedSignal{});
  engine->Advance(0.5);
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"bootstrap", "rewarded"}));
  EXPECT_TRUE(offers->received.empty()) << "the rewarded ad is still showing";
  // Ends the rewarded ad, which frees the two commands queued behind it; both finish within the
  // next half second.
  ads->reward.SetResult();
  engine->Advance(0.5);
  EXPECT_EQ(offers->received, std::vector<std::string>{"gift"});
  EXPECT_EQ(ads->calls.back(), "interstitial");
  EXPECT_TRUE(log.Contains("[info] Developer menu: rewarded ad: true"));
  EXPECT_TRUE(log.Contains("[info] Developer menu: offer gift: true"));
  EXPECT_TRUE(log.Contains("[info] Developer menu: interstitial: false"));
}

TEST_F(DeveloperMenuTest, LateStartsRunRemoteConfigurationThenAdvertisingThenOffers) {
  remote->holdBootstrap = true;
  bus->Fire(App::AppBootstrappedSignal{});
  engine->Advance(1.0);
  EXPECT_TRUE(ads->calls.empty()) << "advertising waits for the remote values";
  // No frame is run after this call: completing the source carries the waiting chain on at once,
  // so advertising and offers have both started by the next line.
  remote->fetched.SetResult();
  EXPECT_EQ(ads->calls, std::vector<std::string>{"bootstrap"});
  EXPECT_TRUE(offers->bootstrapped);
  EXPECT_TRUE(starter->HasStarted());
}

TEST_F(DeveloperMenuTest, AFailedStartEndsTheChainAndIsReported) {
  remote->holdBootstrap = true;
  bus->Fire(App::AppBootstrappedSignal{});
  // The list of unhandled errors is static and outlives a test. It is emptied here so that the
  // count of one below is this failure alone, and again at the end so that the expected error does
  // not stay behind.
  Kiln::Log::ClearUnhandledErrors();
  // The exception comes out of the co_await in RemoteOffers::Bootstrap and on into the starter, so
  // the steps after it must not run.
  remote->fetched.SetException(std::make_exception_ptr(std::runtime_error("remote configuration broke")));
  EXPECT_TRUE(ads->calls.empty());
  EXPECT_FALSE(offers->bootstrapped);
  EXPECT_FALSE(starter->HasStarted());
  ASSERT_EQ(Kiln::Log::UnhandledErrors().size(), 1u);
  EXPECT_NE(Kiln::Log::UnhandledErrors()[0].find("remote configuration broke"), std::string::npos);
  Kiln::Log::ClearUnhandledErrors();
}

TEST_F(DeveloperMenuTest, AnOpenPanelGoesWithTheMenu) {
  menu->Toggle();
  engine->RunFrame();
  // Destroying the menu must take the open panel with it. The search comes one frame later, as it
  // does after a normal close.
  menu.reset();
  engine->RunFrame();
  EXPECT_EQ(Kiln::GameObject::Find(App::DeveloperMenu::kPanelName), nullptr);
}

}  // namespace
