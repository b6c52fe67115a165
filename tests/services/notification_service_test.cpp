/*
 * Checks the notification service together with the manager that keeps its schedule: the channel
 * it registers, the file the schedule is stored in, and the events that empty it. Compose stands
 * for one start of the game, and because the file lies in the engine's data directory, a later
 * start finds what an earlier one left. Scheduling is private to the service, so the tests go
 * through a probe class. Most tests compare the manager's list with the text of the file, as the
 * two have to change together.
 */
#include "services/notifications/notification_service.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/di/signal_bus_installer.h"
#include "services/app_state/app_state_signals.h"
#include "services/notifications/notification_service_installer.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace Services::Notifications {

// Reaches the service's private scheduling operation, which nothing in the game calls.
class NotificationServiceProbe {
 public:
  // This compiles only because the service grants the probe access. The class has to stay in the
  // named namespace, since in the anonymous one below it would be a different type without that
  // access.
  static void Schedule(NotificationService& service, const std::string& title, std::chrono::system_clock::time_point at) {
    service.CreateNotification(title, "Come back and burst some balls", at);
  }
};

namespace {

using Kiln::Notifications::GameNotificationsManager;
using Services::AppState::Signals::AppStateChangeSignal;
using namespace std::chrono_literals;

// A file that cannot be opened reads as an empty string, so a comparison with "" does not tell a
// missing file from an empty one.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class NotificationServiceTest : public ::testing::Test {
 protected:
  // The order matters: the bus has to exist before the signal is declared on it, and both are in
  // place before ResolveEager and Initialize bring the service up.
  std::shared_ptr<NotificationService> Compose() {
    Kiln::Container& container = engine->ProjectContainer();
    Kiln::SignalBusInstaller::Install(container);
    container.Resolve<Kiln::SignalBus>()->DeclareSignal<AppStateChangeSignal>(true);
    NotificationServiceInstaller::Install(container);
    container.ResolveEager();
    container.Initialize();
    return container.Resolve<NotificationService>();
  }
  std::filesystem::path File() const { return engine.DataDir().Path() / GameNotificationsManager::kFileName; }
  // The default of one hour keeps a notification from falling due while a test is running.
  void Schedule(NotificationService& service, const std::string& title, std::chrono::system_clock::duration in = 1h) {
    NotificationServiceProbe::Schedule(service, title, std::chrono::system_clock::now() + in);
  }

  TestSupport::TestEngine engine;
};

TEST_F(NotificationServiceTest, RegistersTheGamesOneChannel) {
  auto service = Compose();
  ASSERT_EQ(service->Manager()->Channels().size(), 1u);
  const auto& channel = service->Manager()->Channels()[0];
  EXPECT_EQ(channel.id, "GameNotificationsChannel");
  EXPECT_EQ(channel.name, "Notifications");
  EXPECT_EQ(channel.description, "Generic notifications");
  EXPECT_TRUE(channel.showsBadge);
  EXPECT_FALSE(channel.showLights);
  EXPECT_TRUE(channel.vibrates);
  EXPECT_FALSE(channel.highPriority);
  // Style and privacy are compared as numbers, so renumbering either enum fails here even if its
  // names stay the same.
  EXPECT_EQ(static_cast<int>(channel.style), 4);
  EXPECT_EQ(static_cast<int>(channel.privacy), 1);
  EXPECT_TRUE(channel.vibrationPattern.empty());
}

TEST_F(NotificationServiceTest, ScheduledNotificationsAreKeptInAFileAPersonCanRead) {
  auto service = Compose();
  Schedule(*service, "We miss you");
  const auto& scheduled = service->Manager()->Scheduled();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].smallIcon, "icon_small");
  EXPECT_EQ(scheduled[0].largeIcon, "icon_large");
  const std::string text = ReadFile(File());
  // The expected text pins the order of the members and the compact form, and stops at the opening
  // quote of the delivery time, which depends on the clock.
  EXPECT_NE(text.find(R"("channel":"GameNotificationsChannel","title":"We miss you","text":"Come back and burst some balls","deliveryTime":")"),
            std::string::npos)
      << text;
}

TEST_F(NotificationServiceTest, ANotificationScheduledBeforeTheStartIsWithdrawnDuringStartUp) {
  {
    // The inner scope lets go of the service before the engine that it was built on is restarted.
    auto service = Compose();
    Schedule(*service, "Left from last time");
  }
  engine.Restart();
  // The entry has to survive the restart in the file; without this check, the empty schedule below
  // could simply mean that nothing had been stored.
  ASSERT_NE(ReadFile(File()).find("Left from last time"), std::string::npos);
  auto service = Compose();
  EXPECT_TRUE(service->Manager()->Scheduled().empty());
  EXPECT_EQ(ReadFile(File()), "");
}

TEST_F(NotificationServiceTest, LosingTheFocusWithdrawsEverythingAndSoDoesRegainingIt) {
  auto service = Compose();
  auto bus = engine->ProjectContainer().Resolve<Kiln::SignalBus>();
  // Each round schedules anew, because the one before has emptied the list; either value of the
  // signal must withdraw both entries.
  for (bool hasFocus : {false, true}) {
    Schedule(*service, "one");
    Schedule(*service, "two");
    bus->Fire(AppStateChangeSignal{hasFocus});
    EXPECT_TRUE(service->Manager()->Scheduled().empty()) << hasFocus;
    EXPECT_EQ(ReadFile(File()), "");
  }
}

TEST_F(NotificationServiceTest, AfterDisposalFocusChangesReachTheServiceNoMore) {
  auto service = Compose();
  auto bus = engine->ProjectContainer().Resolve<Kiln::SignalBus>();
  Schedule(*service, "kept");
  service->LateDispose();
  bus->Fire(AppStateChangeSignal{false});
  // Losing the focus would have emptied the schedule, so the remaining entry shows that
  // LateDispose ended the subscription.
  EXPECT_EQ(service->Manager()->Scheduled().size(), 1u);
}

TEST_F(NotificationServiceTest, ANotificationFallingDueWhileTheGameRunsIsLoggedAndLeavesTheSchedule) {
  auto service = Compose();
  auto now = std::chrono::system_clock::now();
  // The lambda reads the local variable by reference, so changing now moves the manager's clock.
  // The variable has to live for as long as the manager may ask the time.
  service->Manager()->SetClock([&] { return now; });
  // The helper takes the real clock, which is slightly later than the captured now; the entry is
  // therefore not due until the step below.
  Schedule(*service, "Soon", 0s);
  NotificationServiceProbe::Schedule(*service, "Later", now + 10min);
  TestSupport::LogCapture log;
  // One second passes the delivery time of "Soon" and leaves "Later" ten minutes off, so a single
  // frame has exactly one entry to report.
  now += 1s;
  engine->RunFrame();
  EXPECT_EQ(log.Lines(), std::vector<std::string>{
                             "[info] Notification due: \"Soon\": Come back and burst some balls (channel GameNotificationsChannel)"});
  ASSERT_EQ(service->Manager()->Scheduled().size(), 1u);
  EXPECT_EQ(service->Manager()->Scheduled()[0].title, "Later");
  EXPECT_EQ(ReadFile(File()).find("Soon"), std::string::npos);
}

TEST_F(NotificationServiceTest, AnUnreadableFileIsKeptUnderABackupNameAndAFreshOneStarted) {
  std::ofstream(File()) << "{\"channel\":\"GameNotificationsChannel\"}\nnot json\n";
  TestSupport::LogCapture log;
  auto service = Compose();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Lines()[0].starts_with("[warning] Notification file " + File().string() + " is unreadable at line 1"))
      << log.Lines()[0];
  // The backup holds the whole old content, including the line that is valid JSON; nothing from it
  // is carried over into the new schedule.
  EXPECT_EQ(ReadFile(File().string() + ".unreadable"), "{\"channel\":\"GameNotificationsChannel\"}\nnot json\n");
  EXPECT_TRUE(service->Manager()->Scheduled().empty());
  // Writing again proves that the file under the usual name works after the old one was set aside.
  Schedule(*service, "fresh");
  EXPECT_NE(ReadFile(File()).find("fresh"), std::string::npos);
}

}  // namespace
}  // namespace Services::Notifications
