/*
 * Checks how the hub files modules by the interfaces they implement and how it passes events and
 * user properties on to them. Recording modules write into the fixture's shared list, so one
 * comparison covers both the content and the order of calls; the small modules defined here count,
 * throw, or register another module in the middle of a call. The tests register modules directly
 * and do not use the fixture's Launch, and both stamps are expected to read "0". The hub is
 * reached through static calls, so the fixture's shutdown after each test is what keeps one test's
 * modules out of the next.
 */
#include <stdexcept>

#include "analytics_fixture.h"

namespace {

using namespace AnalyticsTest;
using Corvel::Analytics::Analytics;
using Corvel::Analytics::ConstValueMapRef;
namespace Modules = Corvel::Analytics::Modules;

class AnalyticsHubTest : public AnalyticsFixture {};

// Events only, with the screens and user-id marks.
class EventsOnlyModule : public Modules::IUserIdTracker, public Modules::IScreensTracker, public Modules::IEventsTracker {
 public:
  void TrackEvent(const std::string&, const std::string&, const ValueMapRef&, const ConstValueMapRef&) override {
    ++events;
  }
  int events = 0;
};

// Has a single capability, so it must add to the notifications list and leave the other counts
// alone.
class NotificationsModule : public Modules::INotificationsTracker {};

// Fails in both roles, so one registration serves to test the event and the property fan-out.
class ThrowingModule : public Modules::IEventsTracker, public Modules::IUserPropsTracker {
 public:
  void TrackEvent(const std::string&, const std::string&, const ValueMapRef&, const ConstValueMapRef&) override {
    throw std::runtime_error("backend down");
  }
  void SetUserProperty(const std::string&, const Value&) override { throw std::runtime_error("backend down"); }
};

// Registers a new recording module while it handles its first event.
class RegisteringModule : public Modules::IEventsTracker {
 public:
  explicit RegisteringModule(std::shared_ptr<std::vector<std::string>> log) : _log(std::move(log)) {}
  void TrackEvent(const std::string&, const std::string&, const ValueMapRef&, const ConstValueMapRef&) override {
    // The flag keeps the second event from adding another "late" module, which would double its
    // lines in the list.
    if (!_registered) Analytics::RegisterAnalyticsModule(std::make_shared<RecordingModule>(_log, "late"));
    _registered = true;
  }

 private:
  std::shared_ptr<std::vector<std::string>> _log;
  bool _registered = false;
};

TEST_F(AnalyticsHubTest, ModulesAreFiledUnderEachCapabilityTheyHaveInRegistrationOrder) {
  auto recording = std::make_shared<RecordingModule>(calls);
  auto events = std::make_shared<EventsOnlyModule>();
  auto notifications = std::make_shared<NotificationsModule>();
  Analytics::RegisterAnalyticsModule(events);
  Analytics::RegisterAnalyticsModule(recording);
  Analytics::RegisterAnalyticsModule(notifications);
  // The same object again: it is filed a second time rather than ignored. That gives two entries
  // for user ids and screens, and three for events with the recording module between them.
  Analytics::RegisterAnalyticsModule(events);

  EXPECT_EQ(Analytics::UserIdTrackers().size(), 2u);
  EXPECT_EQ(Analytics::ScreensTrackers().size(), 2u);
  ASSERT_EQ(Analytics::UserPropsTrackers().size(), 1u);
  EXPECT_EQ(Analytics::UserPropsTrackers()[0].get(), recording.get());
  ASSERT_EQ(Analytics::EventsTrackers().size(), 3u);
  EXPECT_EQ(Analytics::EventsTrackers()[1].get(), recording.get());
  EXPECT_EQ(Analytics::NotificationsTrackers().size(), 1u);

  // Registered twice, called twice.
  Analytics::TrackEvent("level", "won");
  EXPECT_EQ(events->events, 2);
  Analytics::Shutdown();
  EXPECT_TRUE(Analytics::EventsTrackers().empty());
}

TEST_F(AnalyticsHubTest, TheStampsReplaceTheCallersAndStayInItsMapWhichEveryModuleShares) {
  auto first = std::make_shared<RecordingModule>(calls, "first");
  auto second = std::make_shared<RecordingModule>(calls, "second");
  Analytics::RegisterAnalyticsModule(first);
  Analytics::RegisterAnalyticsModule(second);
  auto parameters = std::make_shared<ValueMap>();
  (*parameters)["retention_day"] = 40;
  (*parameters)["level"] = 3;
  (*parameters)["session_number"] = "mine";
  // The caller's map already holds both stamp names, one as a number and one as text, to show that
  // the hub overwrites them whatever they hold.
  Analytics::TrackEvent("level", "start", parameters, nullptr);

  // Overwriting keeps a key's place in the map, so retention_day stays first here; when the hub
  // adds both stamps itself, session_number comes first.
  const std::string expected = R"(event level/start {"retention_day":"0","level":3,"session_number":"0"})";
  EXPECT_EQ(*calls, (std::vector<std::string>{"first: " + expected, "second: " + expected}));
  // This compares pointers, not contents: each module must receive the caller's own map and not an
  // equal copy.
  EXPECT_EQ(first->lastParameters, parameters);
  EXPECT_EQ(second->lastParameters, parameters);
  EXPECT_EQ((*parameters)["session_number"], "0");
  EXPECT_EQ((*parameters)["retention_day"], "0");
}

TEST_F(AnalyticsHubTest, NullParametersReachEveryModuleAsExactlyTheTwoStamps) {
  Analytics::RegisterAnalyticsModule(std::make_shared<RecordingModule>(calls, "a"));
  Analytics::RegisterAnalyticsModule(std::make_shared<RecordingModule>(calls, "b"));
  Analytics::TrackEvent("menu", "open", nullptr, nullptr);
  const std::string expected = R"(event menu/open {"session_number":"0","retention_day":"0"})";
  EXPECT_EQ(*calls, (std::vector<std::string>{"a: " + expected, "b: " + expected}));
}

TEST_F(AnalyticsHubTest, BulkPropertiesGoOutOneByOneInTheMapsOrder) {
  Analytics::RegisterAnalyticsModule(std::make_shared<RecordingModule>(calls));
  ValueMap bulk;
  // The names are added out of alphabetical order, so a map that sorted its keys would fail the
  // comparison.
  bulk["zeta"] = 1;
  bulk["alpha"] = true;
  bulk["mid"] = 2.5;
  Analytics::SetUserPropertiesBulk(bulk);
  EXPECT_EQ(*calls, (std::vector<std::string>{"prop zeta=1", "prop alpha=true", "prop mid=2.5"}));
}

TEST_F(AnalyticsHubTest, AModuleErrorEndsTheFanOutAndReachesTheCaller) {
  Analytics::RegisterAnalyticsModule(std::make_shared<RecordingModule>(calls, "before"));
  Analytics::RegisterAnalyticsModule(std::make_shared<ThrowingModule>());
  Analytics::RegisterAnalyticsModule(std::make_shared<RecordingModule>(calls, "after"));
  // The throwing module stands second of three: "before" has already recorded the call when the
  // error is raised, and "after" does not get it. The property call below behaves the same way.
  EXPECT_THROW(Analytics::TrackEvent("level", "lost"), std::runtime_error);
  EXPECT_THROW(Analytics::SetUserProperty("vip", true), std::runtime_error);
  EXPECT_EQ(*calls, (std::vector<std::string>{R"(before: event level/lost {"session_number":"0","retention_day":"0"})",
                                              "before: prop vip=true"}));
}

TEST_F(AnalyticsHubTest, AModuleRegisteredDuringAFanOutHearsTheNextEvent) {
  Analytics::RegisterAnalyticsModule(std::make_shared<RegisteringModule>(calls));
  Analytics::RegisterAnalyticsModule(std::make_shared<RecordingModule>(calls, "early"));
  // The registering module comes first, so "late" is added before "early" has its turn, yet "late"
  // must not see this event. It hears the second one, after "early", as it was filed last.
  Analytics::TrackEvent("a", "one");
  Analytics::TrackEvent("a", "two");
  const std::string stamps = R"({"session_number":"0","retention_day":"0"})";
  EXPECT_EQ(*calls, (std::vector<std::string>{"early: event a/one " + stamps, "early: event a/two " + stamps,
                                              "late: event a/two " + stamps}));
}

}  // namespace
