#include <stdexcept>
#include <utility>

#include "analytics/analytics.h"
#include "analytics/utils/session.h"
#include "analytics/analytics_fixture.h"
#include "analytics/backends_fixture.h"
#include "sdk/sdk_fixture.h"
#include "sdk/siphon/siphon.h"
#include "sdk/siphon/siphon_storage.h"
#include "services/analytics/analytics_service.h"

namespace {

using AnalyticsTest::RecordingModule;
using AnalyticsTest::TestDeviceClock;
using Corvel::Analytics::Analytics;
using Corvel::Analytics::ValueMap;
using Services::Analytics::AnalyticsService;
using namespace std::chrono;

// Throws on every event of one category.
class FailingModule : public Corvel::Analytics::Modules::IEventsTracker {
 public:
  explicit FailingModule(std::string category) : _category(std::move(category)) {}
  void TrackEvent(const std::string& category, const std::string&, const Corvel::Analytics::ValueMapRef&,
                  const Corvel::Analytics::ConstValueMapRef&) override {
    if (category == _category) throw std::runtime_error(category + " refused");
  }

 private:
  std::string _category;
};

// Throws on the first event of one category only.
class OnceFailingModule : public Corvel::Analytics::Modules::IEventsTracker {
 public:
  explicit OnceFailingModule(std::string category) : _category(std::move(category)) {}
  void TrackEvent(const std::string& category, const std::string&, const Corvel::Analytics::ValueMapRef&,
                  const Corvel::Analytics::ConstValueMapRef&) override {
    // The category is compared first, so other events leave the flag alone. std::exchange sets it
    // and returns the old value: the first match gets false and throws, later ones get true and
    // pass.
    if (category == _category && !std::exchange(_failed, true)) throw std::runtime_error(category + " refused");
  }

 private:
  std::string _category;
  bool _failed = false;
};

// The analytics service on the real SDK core and collector (against a local server) and the
// backends' stand-ins; a recording module registered first shows what the hub fans out.
class AnalyticsServiceTest : public SdkTest::SdkFixture {
 protected:
  void SetUp() override {
    SdkFixture::SetUp();
    Corvel::Analytics::Utils::Session::SetClock(clock);
    // A fixed local time makes session numbers and retention days predictable; the second-launch
    // test moves on from this date.
    clock->SetLocal(local_days{2025y / June / 2} + 10h, 120min);
    ResetStandIns();
    StartKestrel();
  }
  void EndSdk() override {
    // The service goes first, while the hub and Siphon it works with are still up. It may be null
    // already, because a test can dispose of and reset it itself.
    if (service) service->LateDispose();
    service.reset();
    KestrelSdk::Siphon::Siphon::Shutdown();
    Analytics::Shutdown();
    ResetStandIns();
    SdkFixture::EndSdk();
  }
  void TearDown() override {
    SdkFixture::TearDown();
    // The session clock is static, so it is cleared here to keep this test's clock from reaching
    // the next one.
    Corvel::Analytics::Utils::Session::SetClock(nullptr);
  }
  static void ResetStandIns() {
    Kiln::Amplitude::AmplitudeClient::Reset();
    Kiln::AppsFlyer::AppsFlyer::Reset();
    Kiln::Firebase::FirebaseAnalytics::Reset();
  }
  // Registers the recorder before Bootstrap so that it also hears the session events. `calls`
  // belongs to the fixture, so the record outlives the service.
  void NewService() {
    service = std::make_shared<AnalyticsService>(std::make_shared<Configs::AnalyticsConfig>(
        Configs::AnalyticsKeys{"kestrel-a", "amp-a", "af-app-a", "af-dev-a"},
        Configs::AnalyticsKeys{"kestrel-i", "amp-i", "af-app-i", "af-dev-i"}));
    Analytics::RegisterAnalyticsModule(std::make_shared<RecordingModule>(calls));
  }
  // Leaves out the recorder's other lines, such as "prop session_number=2", so tests can compare
  // events alone.
  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    for (const std::string& call : *calls) {
      if (call.starts_with("event ")) events.push_back(call);
    }
    return events;
  }
  // Gives each queued event as its name and session number, for example "level_start 1"; an event
  // without a number ends in a space.
  std::vector<std::string> SiphonQueue() const {
    std::vector<std::string> names;
    for (const auto& [key, event] : KestrelSdk::Siphon::SiphonStorage::Events()) {
      names.push_back(event.Name + " " + event.Params.value("session_number", ""));
    }
    return names;
  }

  std::shared_ptr<TestDeviceClock> clock = std::make_shared<TestDeviceClock>();
  std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<AnalyticsService> service;
};

TEST_F(AnalyticsServiceTest, EventsTrackedBeforeTheStartFollowTheSessionEventsInTheirOrder) {
  NewService();
  auto held = std::make_shared<ValueMap>();
  (*held)["level"] = 4;
  service->TrackEvent("level", "start", held, nullptr);
  service->TrackEvent("applovin", "inter_show", nullptr, nullptr);
  EXPECT_EQ(service->HeldEvents(), 2u);
  EXPECT_TRUE(calls->empty());

  Kiln::Task<void> bootstrap = service->Bootstrap();
  ASSERT_TRUE(bootstrap.IsCompleted());
  bootstrap.Result();
  EXPECT_TRUE(service->IsInitialized());
  EXPECT_EQ(service->HeldEvents(), 0u);
  const std::string stamps = R"("session_number":"1","retention_day":"0")";
  const std::vector<std::string> events = Events();
  ASSERT_EQ(events.size(), 4u);
  // Only the beginning is compared for this event; its parameters are left open.
  EXPECT_TRUE(events[0].starts_with("event session/first {")) << events[0];
  EXPECT_EQ(events[1], "event session/started {" + stamps + "}");
  EXPECT_EQ(events[2], R"(event level/start {"level":4,)" + stamps + "}");
  EXPECT_EQ(events[3], "event applovin/inter_show {" + stamps + "}");
  // The caller's held map was stamped when it was delivered.
  EXPECT_EQ((*held)["session_number"], "1");
  EXPECT_EQ(SiphonQueue(), (std::vector<std::string>{"session_first 1", "session_started 1", "level_start 1",
                                                     "applovin_inter_show 1"}));
  // Events tracked from now on go straight through.
  service->TrackEvent("level", "won", nullptr, nullptr);
  EXPECT_EQ(Events().back(), "event level/won {" + stamps + "}");
}

TEST_F(AnalyticsServiceTest, ASecondLaunchSendsSessionTwoThenItsHeldEvents) {
  NewService();
  service->Bootstrap().Result();
  // Longer than the 500 ms the soak test allows for events to reach storage, so the first launch's
  // queue is there after the restart.
  AdvanceMs(600);
  Restart();
  calls->clear();
  // This is 23 hours after the first launch's 10:00 on 2 June, yet retention_day is expected to be
  // 1: it follows the calendar date, not full 24-hour spans.
  clock->SetLocal(local_days{2025y / June / 3} + 9h, 120min);
  StartKestrel();
  NewService();
  service->TrackEvent("menu", "open", nullptr, nullptr);
  service->Bootstrap().Result();
  const std::string stamps = R"("session_number":"2","retention_day":"1")";
  // Compares the whole record, which also proves that session/first is not sent again on a second
  // launch.
  EXPECT_EQ(*calls, (std::vector<std::string>{"prop session_number=2", "event session/started {" + stamps + "}",
                                              "event menu/open {" + stamps + "}"}));
  EXPECT_EQ(engine->Prefs().GetInt("@CV_ANALYTICS/SESSION_NUMBER"), 2);
  // The first launch's queue, kept across the restart, comes first.
  const std::vector<std::string> queue = SiphonQueue();
  // Guards the `end() - 2` below, which needs at least two entries.
  ASSERT_GE(queue.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(queue.end() - 2, queue.end()),
            (std::vector<std::string>{"session_started 2", "menu_open 2"}));
}

TEST_F(AnalyticsServiceTest, AFailedStartFailsTheTaskAndTheServiceKeepsHoldingEvents) {
  NewService();
  // Refusing the "session" category breaks the start before any held event is delivered, so the
  // early event stays held and the later one joins it, making two.
  Analytics::RegisterAnalyticsModule(std::make_shared<FailingModule>("session"));
  service->TrackEvent("level", "start", nullptr, nullptr);
  Kiln::Task<void> bootstrap = service->Bootstrap();
  ASSERT_TRUE(bootstrap.IsCompleted());
  EXPECT_THROW(bootstrap.Result(), std::runtime_error);
  EXPECT_FALSE(service->IsInitialized());
  service->TrackEvent("level", "won", nullptr, nullptr);
  EXPECT_EQ(service->HeldEvents(), 2u);
}

TEST_F(AnalyticsServiceTest, AStartRetriedAfterAFailureKeepsEachBackendOnceAndDeliversTheHeldEvents) {
  NewService();
  Analytics::RegisterAnalyticsModule(std::make_shared<OnceFailingModule>("session"));
  service->TrackEvent("level", "start", nullptr, nullptr);
  EXPECT_THROW(service->Bootstrap().Result(), std::runtime_error);
  // Six are the recorder, the once-failing module and the four the service registers. The failing
  // module tracks no user properties and so is not among the four below. Equal counts after the
  // retry show that nothing was registered twice.
  ASSERT_EQ(Analytics::EventsTrackers().size(), 6u);
  ASSERT_EQ(Analytics::UserPropsTrackers().size(), 4u);

  service->Bootstrap().Result();
  EXPECT_TRUE(service->IsInitialized());
  EXPECT_EQ(Analytics::EventsTrackers().size(), 6u);
  EXPECT_EQ(Analytics::UserPropsTrackers().size(), 4u);
  // Each session event is queued once and still carries session 1, although the start ran twice.
  EXPECT_EQ(SiphonQueue(), (std::vector<std::string>{"session_first 1", "session_started 1", "level_start 1"}));
  EXPECT_EQ(Events().back(), R"(event level/start {"session_number":"1","retention_day":"0"})");
}

TEST_F(AnalyticsServiceTest, AHeldEventThatFailsLeavesTheOthersDeliveredAndFailsTheStart) {
  NewService();
  Analytics::RegisterAnalyticsModule(std::make_shared<FailingModule>("broken"));
  service->TrackEvent("broken", "one", nullptr, nullptr);
  service->TrackEvent("level", "start", nullptr, nullptr);
  Kiln::Task<void> bootstrap = service->Bootstrap();
  ASSERT_TRUE(bootstrap.IsCompleted());
  EXPECT_THROW(bootstrap.Result(), std::runtime_error);
  // Unlike a failing session event, a failing held event comes after the session has begun, so the
  // service counts as initialized even though the task reports the error.
  EXPECT_TRUE(service->IsInitialized());
  EXPECT_EQ(Events().back(), R"(event level/start {"session_number":"1","retention_day":"0"})");
}

TEST_F(AnalyticsServiceTest, TheAttributionWaitEndsWithTheServiceAndItsLateDisposeEndsTheHubsRun) {
  // With a silent conversion result the start still completes, but the attribution fill stays
  // pending after 2 s.
  Kiln::AppsFlyer::AppsFlyer::SetConversionResult(Kiln::AppsFlyer::ConversionResult::Silent);
  NewService();
  service->Bootstrap().Result();
  AdvanceMs(2000);
  EXPECT_FALSE(service->AttributionFill().IsCompleted());
  // The recorder and the service's four modules.
  EXPECT_EQ(Analytics::EventsTrackers().size(), 5u);
  service->LateDispose();
  service.reset();
  EXPECT_TRUE(Analytics::EventsTrackers().empty());
  EXPECT_FALSE(KestrelSdk::Siphon::Siphon::IsInitialized());
  // The wait was cancelled with the service: nothing more reaches the hub.
  AdvanceMs(8000);
  // The last call is still the one from the start, so the extra 8 s brought nothing from the
  // abandoned wait. The check below makes sure that its cancellation did not surface as an
  // unhandled error either.
  EXPECT_EQ(calls->back(), R"(event session/started {"session_number":"1","retention_day":"0"})");
  EXPECT_TRUE(Kiln::Log::UnhandledErrors().empty());
}

}  // namespace
