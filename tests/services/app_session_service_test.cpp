/*
 * Checks how the session service numbers launches and remembers when the app last quit, across
 * restarts of a test engine. Launch composes the signal bus and the service in the project
 * container and bootstraps it, and Quit fires the quit signal on that same bus. A restart ends one
 * launch, so Launch has to run again to compose the next one, while the stored preferences carry
 * over. The last test leaves this path and builds services directly on prepared preference text.
 */
#include "services/app_session/app_session_service.h"

#include <gtest/gtest.h>

#include "platform/di/signal_bus_installer.h"
#include "services/app_session/app_session_service_installer.h"
#include "services/app_state/app_state_signals.h"
#include "support/test_engine.h"

namespace {

using Services::AppSession::AppSessionService;
using Services::AppState::Signals::AppQuitSignal;

class AppSessionServiceTest : public ::testing::Test {
 protected:
  std::shared_ptr<AppSessionService> Launch() {
    Kiln::Container& container = engine->ProjectContainer();
    Kiln::SignalBusInstaller::Install(container);
    container.Resolve<Kiln::SignalBus>()->DeclareSignal<AppQuitSignal>(true);
    Services::AppSession::AppSessionServiceInstaller::Install(container);
    auto service = container.Resolve<AppSessionService>();
    service->Bootstrap();
    return service;
  }
  void Quit() { engine->ProjectContainer().Resolve<Kiln::SignalBus>()->Fire(AppQuitSignal{}); }

  TestSupport::TestEngine engine;
};

TEST_F(AppSessionServiceTest, TheFirstLaunchIsNumberOneAndHasNeverQuit) {
  // With no stored quit time the service gives a current time, so the result is bracketed by clock
  // readings taken before the launch and after the call.
  const auto before = std::chrono::system_clock::now();
  auto service = Launch();
  EXPECT_EQ(service->GetSessionNumber(), 1);
  const auto quit = service->GetLastSessionQuitTime();
  EXPECT_GE(quit, before);
  EXPECT_LE(quit, std::chrono::system_clock::now());
}

TEST_F(AppSessionServiceTest, EachLaunchAddsOneAndTheQuitTimeIsKeptForTheNext) {
  auto service = Launch();
  engine->Advance(100.0);  // however long the launch lasts
  // The stored value counts whole milliseconds. Without rounding down, a quit in the same
  // millisecond could read as earlier than this moment: 5.0007 s here against a stored 5.000 s.
  const auto beforeQuit = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
  Quit();
  service.reset();
  engine.Restart();
  service = Launch();
  EXPECT_EQ(service->GetSessionNumber(), 2);
  const auto quit = service->GetLastSessionQuitTime();
  EXPECT_GE(quit, beforeQuit);
  EXPECT_LE(quit, std::chrono::system_clock::now());
}

TEST_F(AppSessionServiceTest, ALaunchEndedWithoutAQuitLeavesThePreviousQuitTime) {
  // The final digits 123 show that the milliseconds survive both launches unrounded.
  engine->Prefs().SetString(AppSessionService::kTimeOnQuit, "1700000000123");
  auto service = Launch();
  service.reset();
  engine.Restart();  // killed: no quit signal
  service = Launch();
  EXPECT_EQ(service->GetSessionNumber(), 2);
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(service->GetLastSessionQuitTime().time_since_epoch()).count(),
            1700000000123);
}

TEST_F(AppSessionServiceTest, AStoredQuitTimeThatIsNoUsableNumberIsAnErrorNamingTheText) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // 9000000000000000000 still fits a signed 64-bit integer, whose maximum is 9223372036854775807.
  // It therefore parses as a number and must be refused by the range check, hence the different
  // message.
  const Case cases[] = {
      {"yesterday", "is not a decimal number of milliseconds"},
      {"12.5", "is not a decimal number of milliseconds"},
      {"12abc", "is not a decimal number of milliseconds"},
      {" 12", "is not a decimal number of milliseconds"},
      {"9000000000000000000", "is outside the range of the clock"},
      {"-9000000000000000000", "is outside the range of the clock"},
  };
  for (const Case& c : cases) {
    engine->Prefs().SetString(AppSessionService::kTimeOnQuit, c.text);
    // A new service for each text, with a bus of its own and no Bootstrap, so only the reading of
    // the stored value is exercised.
    auto service = std::make_shared<AppSessionService>(std::make_shared<Kiln::SignalBus>(), engine->Prefs());
    try {
      service->GetLastSessionQuitTime();
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining texts are
      // still tried.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("APP_SESSION/TIME_ON_QUIT holds \"") + c.text + "\", which " + c.problem);
    }
    EXPECT_EQ(engine->Prefs().GetString(AppSessionService::kTimeOnQuit), c.text);  // nothing stored is lost
  }
}

}  // namespace
