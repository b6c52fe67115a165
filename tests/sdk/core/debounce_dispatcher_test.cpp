/*
 * Steps an engine clock in small frames and checks which dispatched actions run, and when. A
 * dispatch waits for the debounce time and then runs if its action object is still the last one
 * dispatched, so identity of the object matters, not its behaviour. Actions made by Recorder
 * append to the shared list of runs, which the tests compare with expected times. Flushing,
 * failing actions and destruction during a run are covered on the same clock.
 */
#include "sdk/core/utils/debounce_dispatcher.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "support/test_engine.h"

namespace {

using KestrelSdk::Core::Utils::DebouncedAction;
using KestrelSdk::Core::Utils::DebounceDispatcher;

class DebounceDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override { Kiln::Log::ClearUnhandledErrors(); }

  // An action that records its name and the stepped time at which it ran.
  std::shared_ptr<DebouncedAction> Recorder(const std::string& name) {
    return std::make_shared<DebouncedAction>([this, name] { runs.push_back({name, Now()}); });
  }
  // Adding 0.5 rounds to the nearest millisecond; plain truncation could turn 299.9999 into 299.
  int Now() { return static_cast<int>(_engine->Loop().Time().unscaledTime * 1000.0 + 0.5); }
  void AdvanceMs(int milliseconds) { _engine->Advance(milliseconds / 1000.0, 0.01); }

  // Runs are compared to one frame of 10 ms: a delay ends in the first frame at or after its end.
  struct Run {
    std::string name;
    int atMs;
    // The comparison is one-sided: the left run is the measured one and the right the expected
    // one. An expected 300 accepts 299 to 311, so the measured list has to stay the first argument
    // of EXPECT_EQ.
    bool operator==(const Run& other) const {
      return name == other.name && atMs >= other.atMs - 1 && atMs <= other.atMs + 11;
    }
    friend void PrintTo(const Run& run, std::ostream* out) { *out << run.name << "@" << run.atMs; }
  };
  std::vector<Run> runs;
  TestSupport::TestEngine _engine;
};

// Which dispatches run, and when: each step dispatches one of the named actions at a moment.
TEST_F(DebounceDispatcherTest, RunsADispatchOnlyWhenItsActionIsStillTheLastOneDispatched) {
  struct Step {
    int atMs;
    std::string action;
  };
  struct Case {
    const char* what;
    int debounceMs;
    std::vector<Step> steps;
    std::vector<Run> expected;
  };
  // In the third case A is dispatched at 0, B at 100 and A again at 150, each waiting 500 ms. At
  // 500 the last action is A once more, so the first dispatch runs; at 600 B is not the last and
  // is skipped; at 650 A runs again.
  const std::vector<Case> cases = {
      {"a burst of different actions runs only the last", 200, {{0, "A"}, {100, "B"}}, {{"B", 300}}},
      {"one shared action runs once per dispatch", 500, {{0, "A"}, {100, "A"}, {200, "A"}},
       {{"A", 500}, {"A", 600}, {"A", 700}}},
      {"an action dispatched again after another is the last one again", 500, {{0, "A"}, {100, "B"}, {150, "A"}},
       {{"A", 500}, {"A", 650}}},
      {"quiet dispatches each run", 200, {{0, "A"}, {300, "B"}}, {{"A", 200}, {"B", 500}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runs.clear();
    // The clock runs on from case to case, so times are taken relative to this start.
    const int start = Now();
    DebounceDispatcher dispatcher(c.debounceMs);
    std::map<std::string, std::shared_ptr<DebouncedAction>> actions;
    for (const Step& step : c.steps) {
      // The wait is worked out from the measured time, so a frame that overshoots does not shift
      // the later steps.
      AdvanceMs(start + step.atMs - Now());
      // One object per name is kept for the whole case; a fresh Recorder for a repeated "A" would
      // count as a different action.
      auto& action = actions[step.action];
      if (!action) action = Recorder(step.action);
      dispatcher.Dispatch(action);
    }
    // Longer than the largest debounce time of 500 ms, so whatever still waits has come due.
    AdvanceMs(1000);
    for (Run& run : runs) run.atMs -= start;
    EXPECT_EQ(runs, c.expected);
  }
}

TEST_F(DebounceDispatcherTest, NewActionObjectsAreDifferentActionsEvenWhenTheyDoTheSame) {
  DebounceDispatcher dispatcher(200);
  for (int i = 0; i < 5; ++i) {
    dispatcher.Dispatch(Recorder("save"));
    AdvanceMs(50);
  }
  AdvanceMs(500);
  // The dispatches fall at 0, 50, 100, 150 and 200 ms. Each new object displaces the one before,
  // leaving the last to run at 200 + 200 = 400.
  EXPECT_EQ(runs, (std::vector<Run>{{"save", 400}}));
}

TEST_F(DebounceDispatcherTest, FlushRunsTheWaitingActionOnceAndNothingRunsLater) {
  DebounceDispatcher dispatcher(500);
  auto shared = Recorder("write");
  EXPECT_FALSE(dispatcher.HasPending());
  dispatcher.Dispatch(shared);
  AdvanceMs(100);
  dispatcher.Dispatch(shared);
  EXPECT_TRUE(dispatcher.HasPending());
  // Two dispatches of the same object are waiting here, yet the flush runs it once, and neither
  // delay may run it again later.
  dispatcher.FlushPending();
  EXPECT_FALSE(dispatcher.HasPending());
  EXPECT_EQ(runs, (std::vector<Run>{{"write", 100}}));
  dispatcher.FlushPending();
  AdvanceMs(1000);
  EXPECT_EQ(runs.size(), 1u);

  // Dispatches after a flush wait and run as usual.
  dispatcher.Dispatch(shared);
  AdvanceMs(600);
  // The flush happened at 100 ms and the clock then moved 1000 ms, so the new dispatch starts at
  // 1100 and runs at 1100 + 500 = 1600.
  EXPECT_EQ(runs, (std::vector<Run>{{"write", 100}, {"write", 1600}}));
}

TEST_F(DebounceDispatcherTest, FlushAllRunsEveryDispatcherEvenWhenOneActionFails) {
  DebounceDispatcher first(200);
  DebounceDispatcher failing(200);
  DebounceDispatcher last(500);
  first.Dispatch(Recorder("first"));
  failing.Dispatch(std::make_shared<DebouncedAction>([] { throw std::runtime_error("disk full"); }));
  last.Dispatch(Recorder("last"));
  // The failing action sits between the other two, so "last" running shows that its exception does
  // not end the round. The exception goes to the unhandled errors instead of to this caller.
  DebounceDispatcher::FlushAll();
  EXPECT_EQ(runs, (std::vector<Run>{{"first", 0}, {"last", 0}}));
  ASSERT_EQ(Kiln::Log::UnhandledErrors().size(), 1u);
  EXPECT_NE(Kiln::Log::UnhandledErrors()[0].find("disk full"), std::string::npos);
  AdvanceMs(1000);
  EXPECT_EQ(runs.size(), 2u);
}

TEST_F(DebounceDispatcherTest, AFailingDelayedActionReachesTheUnhandledLogAndTheDispatcherGoesOn) {
  DebounceDispatcher dispatcher(200);
  dispatcher.Dispatch(std::make_shared<DebouncedAction>([] { throw std::runtime_error("write failed"); }));
  AdvanceMs(300);
  ASSERT_EQ(Kiln::Log::UnhandledErrors().size(), 1u);
  dispatcher.Dispatch(Recorder("next"));
  AdvanceMs(300);
  EXPECT_EQ(runs.size(), 1u);
}

TEST_F(DebounceDispatcherTest, ADestroyedDispatcherRunsNothingOfWhatWasWaiting) {
  auto dispatcher = std::make_unique<DebounceDispatcher>(200);
  dispatcher->Dispatch(Recorder("dropped"));
  dispatcher.reset();
  AdvanceMs(500);
  EXPECT_TRUE(runs.empty());
}

TEST_F(DebounceDispatcherTest, AnActionMayDestroyItsDispatcherOrDispatchAgainWhileRunning) {
  auto dispatcher = std::make_unique<DebounceDispatcher>(200);
  auto destroying = std::make_shared<DebouncedAction>([&] {
    runs.push_back({"destroying", Now()});
    // This destroys the dispatcher while its own FlushPending is still on the stack, so
    // FlushPending must not touch its members once the action returns.
    dispatcher.reset();
  });
  dispatcher->Dispatch(destroying);
  dispatcher->FlushPending();
  EXPECT_EQ(dispatcher, nullptr);

  DebounceDispatcher again(200);
  int count = 0;
  std::shared_ptr<DebouncedAction> redispatching;
  redispatching = std::make_shared<DebouncedAction>([&] {
    // The first two runs dispatch the action again and the third does not, giving runs near 200,
    // 400 and 600 ms, well inside the 1000 ms below.
    if (++count < 3) again.Dispatch(redispatching);
  });
  again.Dispatch(redispatching);
  AdvanceMs(1000);
  EXPECT_EQ(count, 3);
  redispatching.reset();
}

}  // namespace
