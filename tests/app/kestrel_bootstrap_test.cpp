/*
 * Checks that a tracked event is in the store immediately after the application pauses, quits or
 * disposes of the bootstrap. Each case starts a KestrelBootstrap of its own, tracks one event
 * named after the case, triggers the ending and reads the stored counters.
 */
#include "app/kestrel_bootstrap.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "sdk/sdk_fixture.h"

namespace {

using KestrelSdk::Core::Kestrel;

// The application's own SDK core bootstrap, on the engine, against the fixture's local services.
class KestrelBootstrapTest : public SdkTest::SdkFixture {};

TEST_F(KestrelBootstrapTest, PendingWritesReachTheStoreAtOnceWhenTheApplicationPausesOrQuitsOrIsDisposed) {
  struct Case {
    const char* what;
    std::function<void(Kiln::Application&, App::KestrelBootstrap&)> happen;
  };
  const Case cases[] = {
      {"pause", [](Kiln::Application& application, App::KestrelBootstrap&) { application.SetPaused(true); }},
      {"quit", [](Kiln::Application& application, App::KestrelBootstrap&) { application.Quit(); }},
      {"late_dispose", [](Kiln::Application&, App::KestrelBootstrap& bootstrap) { bootstrap.LateDispose(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    App::KestrelBootstrap bootstrap(std::make_shared<KestrelSdk::Core::SdkSettings>(settings));
    Kiln::Task<void> start = bootstrap.Initialize(kToken);
    ASSERT_TRUE(PumpUntil([&] { return start.IsCompleted(); }));
    // Completion alone does not say whether the start succeeded, so its outcome is asked for
    // before events are tracked.
    start.Result();
    Kestrel::UserProps().TrackEvent(c.what);
    c.happen(engine->Application(), bootstrap);
    // Nothing is pumped after the trigger, so the write must have happened inside that call.
    EXPECT_NE(Stored("EVENT_COUNTERS").find(std::string("\"") + c.what + "\":1"), std::string::npos)
        << Stored("EVENT_COUNTERS");
    // For the late_dispose case this is the second call on the same object, so LateDispose has to
    // bear being repeated.
    bootstrap.LateDispose();
    Restart();
  }
}

}  // namespace
