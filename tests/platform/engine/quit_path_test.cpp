/*
 * Checks the way an engine ends: the quit notification goes out, the tasks registered for the
 * drain get frames to finish within a time budget, and the services are disposed in reverse order
 * of creation. Store and Collector stand for typical services; the collector answers the quit by
 * registering a flush into the store, and each step is appended to gEvents. That list is shared by
 * the whole file, so a test that compares it clears it first. Disposal happens when the engine is
 * destroyed, which is why many tests hold the engine in an inner block and check afterwards.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/awaitables.h"
#include "platform/async/completion_source.h"
#include "platform/core/log.h"
#include "platform/di/lifecycle_hooks.h"
#include "support/log_capture.h"
#include "support/run_frames_until.h"
#include "support/test_engine.h"

using namespace Kiln;

namespace {

// What happened, in order, to the services of one engine.
std::vector<std::string> gEvents;

// Keeps rows in memory and flushes them when told; records its late-dispose.
struct Store : ILateDisposable {
  // The row count tells whether the flush got in before disposal: 5 after a finished flush, 0 when
  // it was cut off.
  void LateDispose() override { gEvents.push_back("store late-disposed holding " + std::to_string(rows)); }
  int rows = 0;
};

// Starts a flush into the store when the application quits: the flush takes `flushSeconds` of
// game time and is registered with the engine's drain.
struct Collector : ILateDisposable {
  Collector(Engine& engine, std::shared_ptr<Store> store, double flushSeconds)
      : _store(std::move(store)), _flushSeconds(flushSeconds) {
    // The callback captures this and the engine by reference, so it must not run once either is
    // gone.
    _quit = engine.Application().OnQuit([this, &engine] {
      gEvents.push_back("collector heard quit");
      engine.RegisterDrainTask(Flush(_store, _flushSeconds));
    });
  }
  void LateDispose() override { gEvents.push_back("collector late-disposed"); }

  // Static, with its own shared pointer, so that the coroutine keeps the store alive and needs
  // nothing from the collector. If its frame is destroyed during the delay, no rows are added and
  // nothing is recorded.
  static Task<void> Flush(std::shared_ptr<Store> store, double seconds) {
    co_await Delay(seconds);
    store->rows += 5;
    gEvents.push_back("flushed");
  }

  std::shared_ptr<Store> _store;
  double _flushSeconds;
  Subscription _quit;
};

void BindServices(Engine& engine, double flushSeconds) {
  Container& project = engine.ProjectContainer();
  project.Bind<Store>().AsSingle();
  project.Bind<Collector>()
      .FromFactory([&engine, flushSeconds](Container& c) {
        // Resolving the store here means it exists before the collector does, so reverse order
        // disposes the collector first and the store last.
        return std::make_shared<Collector>(engine, c.Resolve<Store>(), flushSeconds);
      })
      .AsSingle();
  // Creates the services now. Nothing else asks for the collector, so without this it would not be
  // there to hear the quit.
  project.ResolveEager();
}

// Sets `cancelled` when its frame is destroyed before it ends (it never ends by itself).
Task<void> WaitForever(bool& cancelled) {
  // The guard lives in the coroutine's frame, so its destructor runs when that frame is destroyed.
  // It writes through a reference, so the caller's flag must outlive whatever holds the task.
  struct OnCancel {
    bool& flag;
    ~OnCancel() { flag = true; }
  } guard{cancelled};
  co_await WaitUntil([] { return false; });
}

// Awaits `awaited` (read only before the first suspension); once it is cancelled, registers
// another drain task.
Task<void> RegisterMoreWhenCancelled(const Task<void>& awaited, Engine& engine, bool& cancelled) {
  try {
    // Destroying the awaited task resumes this coroutine with an exception that is caught as
    // std::runtime_error.
    co_await awaited;
  } catch (const std::runtime_error&) {
    engine.RegisterDrainTask(WaitForever(cancelled));
  }
}

void PushSdlQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  // ASSERT_EQ needs a function returning void and leaves only this helper, so the calling test
  // carries on after a failed push.
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

}  // namespace

TEST(QuitPathTest, EveryWayToQuitNotifiesThenDrainsThenDisposesInReverseOrder) {
  struct Case {
    std::string source;
    std::function<void(Engine&)> quit;
  };
  std::vector<Case> cases = {
      {"Engine::Quit", [](Engine& engine) { engine.Quit(); }},
      {"the application's quit", [](Engine& engine) { engine.Application().Quit(); }},
      {"window close", [](Engine&) { PushSdlQuit(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TestSupport::LogCapture log;
    gEvents.clear();
    {
      // The engine must be gone before gEvents is compared, because the two late-dispose entries
      // are recorded while it is destroyed.
      TestSupport::TestEngine engine;
      BindServices(*engine, 0.5);
      engine->RunFrame();
      c.quit(*engine);
      // A pushed SDL_QUIT is noticed by a frame and not by the push, so all three sources wait in
      // the same way.
      EXPECT_TRUE(TestSupport::RunFramesUntil(*engine, [&] { return engine->QuitRequested(); }));
      EXPECT_FALSE(engine->HasQuit()) << "the flush is still running";
      EXPECT_EQ(engine->PendingDrainTasks(), 1u);
      EXPECT_TRUE(TestSupport::RunFramesUntil(*engine, [&] { return engine->HasQuit(); }));
      // One frame ran before the quit and the flush takes 0.5 s, so about 0.517 s is expected. Two
      // frames of tolerance cover the window event's extra frame and rounding to whole frames.
      EXPECT_NEAR(engine->Loop().Time().time, 1.0 / 60.0 + 0.5, 2.0 / 60.0) << "frames ran on until the flush was done";
    }
    EXPECT_EQ(gEvents, (std::vector<std::string>{"collector heard quit", "flushed", "collector late-disposed",
                                                 "store late-disposed holding 5"}));
    EXPECT_TRUE(log.Contains("[info] Quit requested: sending the quit notification"));
  }
}

// The drain's budget counts from the quit, whenever it comes.
TEST(QuitPathTest, TheDrainIsBoundedAndCancelsWhatIsStillPendingWhenTheEngineGoes) {
  for (double quitAt : {0.0, 10.0}) {
    SCOPED_TRACE("quit at " + std::to_string(quitAt) + " s");
    TestSupport::LogCapture log;
    gEvents.clear();
    bool cancelled = false;
    {
      TestSupport::TestEngine engine;
      BindServices(*engine, 60.0);
      engine->Advance(quitAt);
      // Together with the collector's 60-second flush this makes the two pending tasks named in
      // the warning.
      engine->RegisterDrainTask(WaitForever(cancelled));
      engine->Quit();
      // The budget is 2 s from the quit: 1.9 s is still inside it, and another 0.2 s makes 2.1 s,
      // which is past it. Starting at 10 s must give the same result.
      engine->Advance(1.9);
      EXPECT_FALSE(engine->HasQuit());
      engine->Advance(0.2);
      EXPECT_TRUE(engine->HasQuit());
      // Cutting the drain off only stops the waiting. The tasks stay suspended until the engine is
      // destroyed, so the flag changes after the block.
      EXPECT_FALSE(cancelled);
      EXPECT_TRUE(log.Contains("[warning] Quit drain cut off after 2.00 s with 2 task(s) pending"));
    }
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"collector heard quit", "collector late-disposed",
                                                 "store late-disposed holding 0"}));
  }
}

// The first quit listener's work is done at once; the drain still waits for the second one's.
TEST(QuitPathTest, WorkDoneAtOnceDoesNotEndTheDrainBeforeTheOtherListenersRegisterTheirs) {
  TestSupport::LogCapture log;
  gEvents.clear();
  TestSupport::TestEngine engine;
  // Subscribed before the collector, so its finished task is registered while no other is there; a
  // drain that ended at that point would lose the flush.
  Subscription done = engine->Application().OnQuit([&] { engine->RegisterDrainTask(CompletedTask()); });
  BindServices(*engine, 0.5);
  engine->Quit();
  EXPECT_FALSE(engine->HasQuit());
  EXPECT_TRUE(TestSupport::RunFramesUntil(*engine, [&] { return engine->HasQuit(); }));
  // The engine is still alive here, so no late-dispose entries are expected yet.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"collector heard quit", "flushed"}));
  // Only the start of the duration is matched, because the flush ends on a frame boundary and the
  // last digit may vary.
  EXPECT_TRUE(std::any_of(log.Lines().begin(), log.Lines().end(),
                          [](const std::string& line) { return line.starts_with("[info] Quit drain done after 0.5"); }));
}

// Cancelling a drain task when the engine goes resumes its awaiter, which registers more work.
TEST(QuitPathTest, DrainTasksRegisteredWhileTheEngineCancelsTheOthersAreCancelledAsWell) {
  // Both flags are declared outside the block because the guards write to them while the engine is
  // being destroyed.
  bool firstCancelled = false;
  bool secondCancelled = false;
  {
    TestSupport::TestEngine engine;
    Task<void> first = WaitForever(firstCancelled);
    // The awaiter reads first through a reference until it suspends, so it has to be started
    // before first is moved into the engine below.
    RegisterMoreWhenCancelled(first, *engine, secondCancelled).Forget();
    engine->RegisterDrainTask(std::move(first));
  }
  EXPECT_TRUE(firstCancelled);
  EXPECT_TRUE(secondCancelled);
}

TEST(QuitPathTest, TheDrainEndsAtOnceWhenNothingIsPendingOrWhenToldTo) {
  struct Case {
    std::string shape;
    std::function<void(Engine&)> quit;
    std::string line;
  };
  // Waits for a frame before throwing, so the failure comes while the drain is waiting and not
  // while the task is being registered.
  auto failing = []() -> Task<void> {
    co_await NextFrame();
    throw std::runtime_error("flush failed");
  };
  std::vector<Case> cases = {
      {"nothing registered", [](Engine& engine) { engine.Quit(); }, "[info] Quit drain done after 0.00 s"},
      {"a task done before the quit",
       [](Engine& engine) {
         engine.RegisterDrainTask(CompletedTask());
         engine.Quit();
       },
       "[info] Quit drain done after 0.00 s"},
      {"quit now with a task pending",
       [](Engine& engine) {
         engine.RegisterDrainTask(Collector::Flush(std::make_shared<Store>(), 60.0));
         engine.QuitNow();
       },
       "[warning] Quit drain skipped after 0.00 s with 1 task(s) pending"},
      {"a task that fails",
       [&](Engine& engine) {
         engine.RegisterDrainTask(failing());
         engine.Quit();
         // The task throws during this frame. A failed task counts as finished, so HasQuit is
         // already true afterwards although the error is logged.
         engine.RunFrame();
       },
       "[error] Unhandled exception: flush failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    TestSupport::LogCapture log;
    Log::ClearUnhandledErrors();
    TestSupport::TestEngine engine;
    c.quit(*engine);
    EXPECT_TRUE(engine->HasQuit());
    EXPECT_TRUE(log.Contains(c.line));
  }
  Log::ClearUnhandledErrors();
}

TEST(QuitPathTest, AnEngineThatGoesWithoutAQuitStillNotifiesBeforeDisposing) {
  gEvents.clear();
  {
    TestSupport::TestEngine engine;
    BindServices(*engine, 0.5);
    engine->RunFrame();
  }
  // The flush is registered when the engine goes but gets no more frames, hence no flushed entry
  // and 0 rows.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"collector heard quit", "collector late-disposed",
                                               "store late-disposed holding 0"}));
}

TEST(QuitPathTest, AQuitListenerThatThrowsIsLoggedAndTheOthersStillHear) {
  TestSupport::LogCapture log;
  Log::ClearUnhandledErrors();
  TestSupport::TestEngine engine;
  std::vector<std::string> heard;
  Subscription faulty = engine->Application().OnQuit([] { throw std::runtime_error("faulty quit listener"); });
  Subscription gone = engine->Application().OnQuit([&] { heard.push_back("removed"); });
  Subscription later = engine->Application().OnQuit([&] {
    heard.push_back("later");
    engine->Quit();  // quitting again from inside the notification does nothing
  });
  // Removed before the quit, so its entry must be absent from heard.
  gone.Reset();
  engine->Quit();
  // The notification goes out once: neither this call nor the one inside the listener adds a
  // second entry.
  engine->Quit();
  EXPECT_EQ(heard, (std::vector<std::string>{"later"}));
  EXPECT_EQ(Log::UnhandledErrors(), (std::vector<std::string>{"faulty quit listener"}));
  EXPECT_TRUE(engine->HasQuit());
  Log::ClearUnhandledErrors();
}
