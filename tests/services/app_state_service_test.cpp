/*
 * Tests how focus, network status and quitting reach the rest of the app as signals, against a
 * local HTTP server that plays the status address. Compose installs the services and subscribes to
 * the bus, so that focus and network changes are recorded as words in signals; Bootstrap then runs
 * frames until the first probe has been decided. The HTTP handler and the test share the atomic
 * members, through which a test picks the answer or stalls it. Tests that restart the engine must
 * dispose the service and drop the subscriptions first.
 */
#include "services/app_state/app_state_service.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/di/signal_bus_installer.h"
#include "services/app_session/app_session_service.h"
#include "services/app_session/app_session_service_installer.h"
#include "services/app_state/app_state_service_installer.h"
#include "services/app_state/app_state_settings.h"
#include "services/app_state/app_state_signals.h"
#include "support/local_http_server.h"
#include "support/run_frames_until.h"
#include "support/test_engine.h"

namespace {

using namespace Services::AppState;
using namespace std::chrono_literals;

class AppStateServiceTest : public ::testing::Test {
 protected:
  AppStateServiceTest() {
    // Answers with whatever status holds at that moment, so a test can change the outcome of later
    // probes without touching the server.
    server.Server().Get("/status", [this](const httplib::Request&, httplib::Response& res) {
      ++probes;
      if (stall) {
        server.Stall(10s);
        stallAnswered = true;
      }
      res.status = status;
    });
    server.Start();
    engine->Device().SetReachabilityOverride(true);
  }
  // The handler uses the members below, which die before the server.
  ~AppStateServiceTest() override { server.Stop(); }

  // Subscribes before the service is bootstrapped, so a signal sent during the first probe would
  // be recorded too. The empty list expected after Bootstrap depends on this.
  std::shared_ptr<AppStateService> Compose() {
    Kiln::Container& container = engine->ProjectContainer();
    Kiln::SignalBusInstaller::Install(container);
    container.BindInstance(std::make_shared<AppStateSettings>(AppStateSettings{server.Url("/status")}));
    AppStateServiceInstaller::Install(container);
    Services::AppSession::AppSessionServiceInstaller::Install(container);
    auto bus = container.Resolve<Kiln::SignalBus>();
    _subscriptions.push_back(bus->Subscribe<Signals::AppStateChangeSignal>(
        [this](const Signals::AppStateChangeSignal& s) { signals.push_back(s.HasFocus ? "focus" : "no focus"); }));
    _subscriptions.push_back(bus->Subscribe<Signals::AppNetworkStatusChangeSignal>(
        [this](const Signals::AppNetworkStatusChangeSignal& s) { signals.push_back(s.IsConnected ? "online" : "offline"); }));
    return container.Resolve<AppStateService>();
  }

  // The assertion leaves only this helper: after a time-out the test is marked as failed, but its
  // body goes on. Result is called so that an exception from the bootstrap surfaces here.
  void Bootstrap(AppStateService& service) {
    Kiln::Task<void> bootstrap = service.Bootstrap();
    ASSERT_TRUE(TestSupport::RunFramesUntil(*engine, [&] { return bootstrap.IsCompleted(); }));
    bootstrap.Result();
  }

  // Declared first and so destroyed last, after the subscriptions and the server.
  TestSupport::TestEngine engine;
  TestSupport::LocalHttpServer server;
  // Atomic because the server's handler runs on another thread than the test and its frames.
  std::atomic<int> status{200};
  std::atomic<bool> stall{false};
  std::atomic<bool> stallAnswered{false};
  std::atomic<int> probes{0};
  std::vector<std::string> signals;
  std::vector<Kiln::Subscription> _subscriptions;
};

TEST_F(AppStateServiceTest, TheFirstTestsResultHoldsFromBootstrapOnWithoutASignal) {
  // The device reports a network in both rounds, so the 404 round shows that the probe's answer
  // overrules the platform: true before Bootstrap, false after it, and still no signal.
  for (int answer : {200, 404}) {
    SCOPED_TRACE(answer);
    status = answer;
    auto service = Compose();
    EXPECT_TRUE(service->HasNetworkConnection());  // the platform reports a network
    Bootstrap(*service);
    EXPECT_EQ(service->HasNetworkConnection(), answer == 200);
    EXPECT_TRUE(signals.empty());
    service->LateDispose();
    // The next round composes a new bus and subscribes again, so the handlers of the ended launch
    // are dropped before the restart.
    _subscriptions.clear();
    signals.clear();
    engine.Restart();
    // The fixture's constructor set this for the first launch only; the restarted engine needs it
    // again.
    engine->Device().SetReachabilityOverride(true);
  }
}

TEST_F(AppStateServiceTest, AStalledFirstTestHoldsTheStartForItsTimeOutOnly) {
  // The handler now holds its answer for 10 s and raises stallAnswered afterwards. A bootstrap
  // that completes while the flag is still false cannot have waited for that answer.
  stall = true;
  auto service = Compose();
  Kiln::Task<void> bootstrap = service->Bootstrap();
  ASSERT_TRUE(TestSupport::RunFramesUntil(*engine, [&] { return bootstrap.IsCompleted(); }));
  EXPECT_FALSE(stallAnswered);  // the probe's time-out ended the start, not the stalled answer
  EXPECT_FALSE(service->HasNetworkConnection());
  service->LateDispose();
}

TEST_F(AppStateServiceTest, FocusChangesBecomeSignalsAndHasFocusFollowsThem) {
  auto service = Compose();
  Bootstrap(*service);
  engine->Application().SetFocused(false);
  EXPECT_FALSE(service->HasFocus());
  engine->Application().SetFocused(true);
  EXPECT_TRUE(service->HasFocus());
  EXPECT_EQ(signals, (std::vector<std::string>{"no focus", "focus"}));
  service->LateDispose();
  // A focus change after LateDispose must add nothing, so the count stays at the two signals from
  // before.
  engine->Application().SetFocused(false);
  EXPECT_EQ(signals.size(), 2u) << "relays end with the service";
}

TEST_F(AppStateServiceTest, StatusChangesAfterBootstrapBecomeSignals) {
  auto service = Compose();
  Bootstrap(*service);
  // Every network lost: off within a frame.
  engine->Device().SetReachabilityOverride(false);
  // One frame is enough because the loss comes from the device itself and needs no probe to time
  // out.
  engine->RunFrame();
  EXPECT_FALSE(service->HasNetworkConnection());
  EXPECT_EQ(signals, std::vector<std::string>{"offline"});
  // A one-off test with a changed result is a change as well.
  engine->Device().SetReachabilityOverride(true);
  // The server still answers 200, so the result goes from false to true and adds "online". A test
  // that confirms the known status is not covered here.
  Kiln::Task<bool> test = service->TestNetworkConnection(2);
  ASSERT_TRUE(TestSupport::RunFramesUntil(*engine, [&] { return test.IsCompleted(); }));
  EXPECT_TRUE(test.Result());
  EXPECT_TRUE(service->HasNetworkConnection());
  EXPECT_EQ(signals, (std::vector<std::string>{"offline", "online"}));
  service->LateDispose();
}

TEST_F(AppStateServiceTest, AQuitSentThroughTheEngineWritesTheQuitTime) {
  auto service = Compose();
  // Resolved from the same container, so both services share one bus: the engine's quit reaches
  // the state service, which sends the quit signal, and the session service stores the time.
  auto session = engine->ProjectContainer().Resolve<Services::AppSession::AppSessionService>();
  session->Bootstrap();
  Bootstrap(*service);
  // The key must be absent until now; otherwise finding it later would not prove that the quit
  // wrote it.
  EXPECT_FALSE(engine->Prefs().HasKey(Services::AppSession::AppSessionService::kTimeOnQuit));
  engine->Quit();
  TestSupport::RunFramesUntil(*engine, [&] { return engine->HasQuit(); });
  EXPECT_TRUE(engine->Prefs().HasKey(Services::AppSession::AppSessionService::kTimeOnQuit));
}

}  // namespace
