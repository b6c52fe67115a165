#include "sdk/core/host_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/prefs/preference_store.h"
#include "sdk/core/kestrel.h"
#include "sdk/sdk_fixture.h"
#include "support/local_http_server.h"
#include "support/temp_dir.h"

namespace {

using KestrelSdk::Core::Kestrel;

// A program without the engine: its own store, a host loop on a clock the test steps, and the
// SDK pumped from the test's loop.
TEST(HostLoopTest, PumpingItRunsTheSdkWithoutTheEngine) {
  TestSupport::TempDir dir;
  std::unique_ptr<Kiln::PreferenceStore> store = Kiln::PreferenceStore::Open(dir / "preferences.db");
  TestSupport::LocalHttpServer server;
  server.Server().Get("/geo/json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"countryCode":"DE","city":"Berlin"})", "application/json");
  });
  server.Start();
  Kiln::SteppedClock clock;
  KestrelSdk::Core::HostLoop loop({}, &clock);

  KestrelSdk::Core::KestrelEnvironment environment;
  environment.preferences = store.get();
  environment.http = &loop.Http();
  environment.deviceFacts = [] { return SdkTest::TestFacts(); };
  environment.settings.geoIpBaseUrl = server.Url("/geo");
  Kestrel::Configure(environment);
  Kiln::Task<void> start = Kestrel::Initialize("token");
  // The geo answer comes in real time; the stepped clock stands still meanwhile.
  for (int i = 0; i < 5000 && !start.IsCompleted(); ++i) {
    loop.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(start.IsCompleted());
  start.Result();
  EXPECT_EQ(Kestrel::DeviceProps().GetCity(), "Berlin");

  // A debounced write waits for its 200 ms of the loop's clock.
  Kestrel::UserProps().SetUserProperty("level", 3);
  clock.Advance(0.19);
  loop.Pump();
  EXPECT_FALSE(store->HasKey("@KESTREL_SDK/USER_PROPERTIES"));
  clock.Advance(0.02);
  loop.Pump();
  EXPECT_EQ(store->GetString("@KESTREL_SDK/USER_PROPERTIES"), R"({"level":3})");
  Kestrel::Shutdown();
}

// Experiment draws and ids must differ per install: the loop seeds the engine's generator anew.
TEST(HostLoopTest, TheRandomNumbersDoNotStartFromTheFixedSeed) {
  Kiln::Random::Seed(0x5eed);
  const float fromFixedSeed = Kiln::Random::Value();
  Kiln::Random::Seed(0x5eed);
  Kiln::SteppedClock clock;
  KestrelSdk::Core::HostLoop loop({}, &clock);
  EXPECT_NE(Kiln::Random::Value(), fromFixedSeed);
}

}  // namespace
