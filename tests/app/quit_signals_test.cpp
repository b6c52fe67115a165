/*
 * Raises real SIGINT and SIGTERM signals in the test process and checks how App::QuitSignals turns
 * them into an engine quit. Each signal takes effect in the next Poll: the first requests a quit
 * that waits for the registered drain task, the second ends the engine although that task is still
 * pending.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "app/quit_signals.h"
#include "platform/async/completion_source.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace {

std::string Name(int signal) { return signal == SIGINT ? "SIGINT" : "SIGTERM"; }

}  // namespace

TEST(QuitSignalsTest, AFirstSignalQuitsThroughTheDrainAndASecondEndsItAtOnce) {
  struct Case {
    int first;
    int second;
  };
  std::vector<Case> cases = {{SIGINT, SIGINT}, {SIGTERM, SIGTERM}, {SIGTERM, SIGINT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.first) + " then " + Name(c.second));
    TestSupport::LogCapture log;
    TestSupport::TestEngine engine;
    App::QuitSignals signals;
    Kiln::CompletionSource<void> flush;
    // This task is never completed, so nothing but the second signal can bring the engine to
    // HasQuit.
    engine->RegisterDrainTask(flush.GetTask());

    std::raise(c.first);
    EXPECT_FALSE(engine->QuitRequested()) << "the handler only counts; the loop acts between frames";
    signals.Poll(*engine);
    EXPECT_TRUE(engine->QuitRequested());
    engine->Advance(1.0);
    EXPECT_FALSE(engine->HasQuit()) << "the flush is still pending";
    signals.Poll(*engine);
    EXPECT_FALSE(engine->HasQuit()) << "no new signal";

    std::raise(c.second);
    signals.Poll(*engine);
    EXPECT_TRUE(engine->HasQuit());
    EXPECT_TRUE(log.Contains("[info] Received " + Name(c.first) + ": quitting"));
    EXPECT_TRUE(log.Contains("[info] Received " + Name(c.second) + ": quitting at once"));
  }
}
