/*
 * Exercises coroutine tasks on a clock that moves only when a test advances it. A task runs at
 * once up to its first real wait; frame, delay and condition waits are kept by the current
 * TaskScheduler and resumed during a frame, while a CompletionSource resumes its awaiters inside
 * SetResult. The tests start tasks, run frames or complete sources, and compare flags or a log of
 * steps. Others destroy tasks, awaiters or schedulers halfway, because a task owns its coroutine
 * frame and ending it must withdraw whatever the frame waits for.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/awaitables.h"
#include "platform/async/completion_source.h"
#include "platform/async/task.h"
#include "platform/async/task_scheduler.h"
#include "support/log_capture.h"

using namespace Kiln;

namespace {

class TaskTest : public ::testing::Test {
 protected:
  // The clock moves before the frame runs, so each frame sees 1/60 s gone by: 30 calls make half a
  // second.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(1.0 / 60.0);
      loop.RunFrame();
    }
  }
  // The order of these three matters: the loop uses the clock and the scheduler uses the loop, so
  // they are built in this order and destroyed in reverse.
  SteppedClock clock;
  FrameLoop loop{clock};
  TaskScheduler scheduler{loop};
};

// Never suspends, so the task is already complete when the call returns.
Task<int> Immediate(int v) { co_return v; }

// The coroutine frame keeps a reference to the log, not a copy, so the log has to outlive the
// task.
Task<void> Record(std::vector<std::string>& log) {
  log.push_back("start");
  co_await NextFrame();
  log.push_back("frame");
  co_await Delay(0.5);
  log.push_back("delay");
}

Task<void> Throws() {
  // Puts the throw into a later frame, after the caller has let go of the task; without it the
  // task would have failed before Forget() was called.
  co_await NextFrame();
  throw std::runtime_error("boom");
}

}  // namespace

TEST_F(TaskTest, StartsEagerlyAndRunsToFirstSuspension) {
  std::vector<std::string> log;
  Task<void> task = Record(log);
  EXPECT_EQ(log, std::vector<std::string>{"start"});
  EXPECT_FALSE(task.IsCompleted());
  Frames(1);
  EXPECT_EQ(log.back(), "frame");
  Frames(29);  // 0.483 s of game time
  EXPECT_EQ(log.size(), 2u);
  // The delay began in the first frame. The 30th frame after that falls on 0.5 s, where rounding
  // could decide either way, so one more is run to be past it at 0.517 s.
  Frames(2);
  EXPECT_EQ(log.back(), "delay");
  EXPECT_TRUE(task.IsCompleted());
}

TEST_F(TaskTest, CompletedChainsRunSynchronously) {
  auto outer = []() -> Task<int> {
    int sum = 0;
    // Awaiting a finished task goes on without suspending; if each await left something on the
    // stack, this many rounds would overflow it.
    for (int i = 0; i < 100000; ++i) sum += co_await Immediate(1);
    co_return sum;
  };
  Task<int> task = outer();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), 100000);
}

TEST_F(TaskTest, GameDelayFollowsTimeScaleAndRealDelayDoesNot) {
  bool game = false, real = false;
  auto waitGame = [](bool& flag) -> Task<void> { co_await Delay(1.0); flag = true; };
  auto waitReal = [](bool& flag) -> Task<void> { co_await DelayMs(1000); flag = true; };
  loop.SetTimeScale(0.5f);
  Task<void> a = waitGame(game);
  Task<void> b = waitReal(real);
  // 65 frames are 1.083 s of real time but 0.542 s of game time at half speed. The next 60 bring
  // game time to 1.042 s, past the one-second delay.
  Frames(65);
  EXPECT_TRUE(real);
  EXPECT_FALSE(game);
  Frames(60);
  EXPECT_TRUE(game);
}

TEST_F(TaskTest, WaitUntilAndCompletionSource) {
  int value = 0;
  CompletionSource<int> source;
  auto waiter = [](CompletionSource<int>& s, int& out) -> Task<void> {
    out = co_await s;
    co_await WaitUntil([&out] { return out > 10; });
    out = -1;
  };
  Task<void> task = waiter(source, value);
  source.SetResult(5);
  EXPECT_EQ(value, 5);  // resumed synchronously
  Frames(3);
  EXPECT_EQ(value, 5);
  // Changing the value resumes nothing by itself; the condition is tested again in the next frame.
  value = 11;
  Frames(1);
  EXPECT_EQ(value, -1);
  // A source can be completed once; a second result is an error, even with no one waiting.
  EXPECT_THROW(source.SetResult(1), std::logic_error);
}

TEST_F(TaskTest, WaitsDueInTheSameFrameResumeInTheOrderTheyBegan) {
  std::vector<std::string> order;
  bool go = false;
  auto condition = [&go](std::vector<std::string>& out) -> Task<void> {
    co_await WaitUntil([&go] { return go; });
    out.push_back("condition");
  };
  auto delay = [](std::vector<std::string>& out) -> Task<void> {
    co_await Delay(0.01);
    out.push_back("delay");
  };
  auto nextFrame = [](std::vector<std::string>& out) -> Task<void> {
    co_await NextFrame();
    out.push_back("next frame");
  };
  // Elements of a braced list are evaluated from left to right, so the waits begin in this order.
  // The condition stands at both ends to show that waits are not grouped by kind, and 0.01 s is
  // shorter than one frame, so all four are due together.
  Task<void> tasks[] = {condition(order), delay(order), nextFrame(order), condition(order)};
  go = true;
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"condition", "delay", "next frame", "condition"}));
}

TEST_F(TaskTest, AConditionThatThrowsFailsItsTaskAndTheOtherWaitsOfTheFrameGoOn) {
  int checks = 0;
  bool othersResumed = false;
  auto failing = [](int& count) -> Task<void> {
    co_await WaitUntil([&count] {
      // The count becomes 1 when the wait begins and 2 in the first frame, so the exception comes
      // out of the scheduler's check and not out of the task's first run.
      if (++count == 2) throw std::runtime_error("condition broke");
      return false;
    });
  };
  // Waits one check longer than its first, so it is checked after the failing one.
  auto other = [](bool& resumed) -> Task<void> {
    co_await WaitUntil([calls = 0]() mutable { return ++calls >= 2; });
    resumed = true;
  };
  Task<void> broken = failing(checks);
  Task<void> fine = other(othersResumed);
  Frames(1);
  ASSERT_TRUE(broken.IsFaulted());
  EXPECT_THROW(broken.Result(), std::runtime_error);
  EXPECT_TRUE(othersResumed);
  Frames(3);
  EXPECT_EQ(checks, 2);  // the broken wait is gone, not checked again every frame
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskAndRethrowsFirstError) {
  CompletionSource<> a, b;
  std::vector<Task<void>> list;
  list.push_back(a.GetTask());
  list.push_back(b.GetTask());
  Task<void> all = WhenAll(std::move(list));
  // The second task fails while the first is still open; the combined task keeps the error and
  // goes on waiting.
  b.SetException(std::make_exception_ptr(std::runtime_error("b failed")));
  EXPECT_FALSE(all.IsCompleted());
  // Completing the last open task finishes the combined one within this call, with no frame in
  // between.
  a.SetResult();
  ASSERT_TRUE(all.IsFaulted());
  EXPECT_THROW(all.Result(), std::runtime_error);
}

TEST_F(TaskTest, ForgottenTaskErrorReachesUnhandledLog) {
  TestSupport::LogCapture capture;
  // The list of unhandled errors is shared by the whole program, so entries left by earlier tests
  // have to go first.
  Log::ClearUnhandledErrors();
  // The temporary task ends with this statement, but its coroutine lives on as a detached one and
  // is counted until it finishes.
  Throws().Forget();
  Frames(1);
  ASSERT_EQ(Log::UnhandledErrors().size(), 1u);
  EXPECT_EQ(Log::UnhandledErrors()[0], "boom");
  EXPECT_TRUE(capture.Contains("[error] Unhandled exception: boom"));
  EXPECT_EQ(DetachedTaskCount(), 0u);
}

TEST_F(TaskTest, DestroyingAWaitingTaskCancelsItsWaits) {
  bool resumed = false;
  auto wait = [](bool& flag) -> Task<void> {
    co_await Delay(10.0);
    flag = true;
  };
  {
    Task<void> task = wait(resumed);
    EXPECT_EQ(scheduler.WaitingCount(), 1u);
  }
  EXPECT_EQ(scheduler.WaitingCount(), 0u);
  // 700 frames are 11.7 s, well past the ten-second delay, so a wait left behind would have
  // resumed by now.
  Frames(700);
  EXPECT_FALSE(resumed);
}

TEST(TaskShutdown, SchedulerDestroysDetachedTasksStillWaiting) {
  SteppedClock clock;
  FrameLoop loop(clock);
  auto scheduler = std::make_unique<TaskScheduler>(loop);
  CompletionSource<> never;
  // The source is taken by value: the copy in the coroutine frame shares its state with the
  // caller's and stays alive as long as the frame waits on it.
  auto waitForever = [](CompletionSource<> s) -> Task<void> { co_await s; };
  waitForever(never).Forget();
  auto waitFrames = []() -> Task<void> {
    for (;;) co_await NextFrame();
  };
  waitFrames().Forget();
  // One task waits on a source and the other on frames. Both must go with the scheduler, so its
  // list of waits alone would not be enough to find them.
  EXPECT_EQ(DetachedTaskCount(), 2u);
  scheduler.reset();  // LeakSanitizer checks that both frames are gone
  EXPECT_EQ(DetachedTaskCount(), 0u);
}

TEST_F(TaskTest, AwaitingAnEmptyTaskCompletesOrFailsClearly) {
  bool done = false;
  auto awaitEmpty = [](bool* flag) -> Task<void> {
    Task<void> empty;
    // An empty task without a result type counts as finished, so the coroutine goes on at once. An
    // empty Task<int> has no value to hand over, so awaiting it fails instead.
    co_await empty;
    *flag = true;
  };
  Task<void> plain = awaitEmpty(&done);
  EXPECT_TRUE(done);
  auto awaitEmptyValue = []() -> Task<int> {
    Task<int> empty;
    co_return co_await empty;
  };
  Task<int> valued = awaitEmptyValue();
  ASSERT_TRUE(valued.IsFaulted());
  EXPECT_THROW(valued.Result(), std::logic_error);
}

TEST(TaskShutdown, AwaiterOutlivingItsSchedulerLeavesTheNextOneAlone) {
  SteppedClock clock;
  FrameLoop loop(clock);
  // The optional keeps its storage when it is emptied and filled again, which is how two
  // schedulers come to share one address.
  std::optional<TaskScheduler> scheduler;  // the next scheduler lives at the same address
  auto waitFrame = [](bool* flag) -> Task<void> {
    co_await NextFrame();
    *flag = true;
  };
  scheduler.emplace(loop);
  bool first = false;
  Task<void> stale = waitFrame(&first);
  scheduler.reset();
  scheduler.emplace(loop);
  bool second = false;
  Task<void> fresh = waitFrame(&second);
  // An awaiter that knew its scheduler by address alone would take the new one for its own and
  // could withdraw from it, costing the fresh task its wait.
  stale = Task<void>();  // its awaiter goes now, after its scheduler
  clock.Advance(1.0 / 60.0);
  loop.RunFrame();
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
}

namespace {

// The shared task and the log are kept by reference and must outlive the coroutine, while the name
// is copied into its frame. An error of the shared task is not caught here and becomes this task's
// own.
Task<int> AwaitInto(Task<int>& shared, std::vector<std::string>& log, std::string name) {
  int value = co_await shared;
  log.push_back(name + " " + std::to_string(value));
  co_return value;
}

// The variant for tests that end the shared task early: the error becomes a log line, and this
// task completes normally.
Task<void> AwaitCatching(Task<int>& shared, std::vector<std::string>& log, std::string name) {
  try {
    log.push_back(name + " " + std::to_string(co_await shared));
  } catch (const std::exception& error) {
    log.push_back(name + ": " + error.what());
  }
}

}  // namespace

TEST_F(TaskTest, AnAwaiterDestroyedBeforeTheTaskEndsWithdraws) {
  CompletionSource<int> source;
  Task<int> shared = source.GetTask();
  std::vector<std::string> log;
  Task<int> stays = AwaitInto(shared, log, "stays");
  std::optional<Task<int>> gone = AwaitInto(shared, log, "gone");
  gone.reset();  // its frame is freed; completing the task must not resume it
  source.SetResult(7);
  EXPECT_EQ(log, std::vector<std::string>{"stays 7"});
  EXPECT_EQ(stays.Result(), 7);
}

// Three coroutines await one task; the first one to resume does something to the others.
TEST_F(TaskTest, EveryAwaiterOfATaskResumesOnceInOrder) {
  struct Case {
    std::string name;
    // Gets both optionals, so that it can destroy another awaiter or the shared task while the
    // awaiters are still being resumed.
    std::function<void(std::optional<Task<void>>& second, std::optional<Task<int>>& shared)> onFirstResumed;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"nothing", [](auto&, auto&) {}, {"first 3", "second 3", "third 3"}},
      {"destroys the second awaiter", [](auto& second, auto&) { second.reset(); }, {"first 3", "third 3"}},
      {"destroys the task",
       [](auto&, auto& shared) { shared.reset(); },
       {"first 3", "second: the awaited task was destroyed", "third: the awaited task was destroyed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CompletionSource<int> source;
    std::optional<Task<int>> shared = source.GetTask();
    std::vector<std::string> log;
    std::optional<Task<void>> second;
    // The body reads its captures after the wait, and captures live in the lambda object, not in
    // the coroutine frame. The lambda is declared before its task and so outlives it.
    auto awaitFirst = [&]() -> Task<void> {
      log.push_back("first " + std::to_string(co_await *shared));
      c.onFirstResumed(second, shared);
    };
    // The order of these three starts is the order in which the awaiters resume.
    Task<void> first = awaitFirst();
    second = AwaitCatching(*shared, log, "second");
    Task<void> third = AwaitCatching(*shared, log, "third");
    // Resumes the awaiters within the call, so whatever the first one destroys is gone while this
    // call is still at work. The first has its value by then; if the shared task goes, the other
    // two get an error instead of the 3.
    source.SetResult(3);
    EXPECT_EQ(log, c.expected);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_TRUE(third.IsCompleted());
  }
}

TEST_F(TaskTest, DestroyingAnAwaitedTaskResumesItsAwaitersWithAnError) {
  std::vector<std::string> log;
  // The lambda is a temporary that is gone after this statement; its coroutine goes on because it
  // captures nothing and keeps the source as a parameter in its own frame.
  std::optional<Task<int>> shared = [](CompletionSource<int> never) -> Task<int> { co_return co_await never; }({});
  Task<void> waiter = AwaitCatching(*shared, log, "waiter");
  shared.reset();
  EXPECT_EQ(log, std::vector<std::string>{"waiter: the awaited task was destroyed"});
  EXPECT_TRUE(waiter.IsCompleted());
}

namespace {

// Waits for ever; logs "<name> ended" when its frame goes.
Task<void> WaitForever(std::vector<std::string>& log, std::string name) {
  // A local object in the coroutine is destroyed together with its frame, which turns the end of a
  // frame into a line in the log.
  struct OnEnd {
    std::vector<std::string>& log;
    std::string name;
    ~OnEnd() { log.push_back(name + " ended"); }
  } guard{log, std::move(name)};
  co_await WaitUntil([] { return false; });
}

}  // namespace

// Replacing a task destroys its old frame, whose awaiter then assigns to the same task: the
// awaiter's assignment is the last one and holds, and no frame is lost.
TEST_F(TaskTest, AnAwaiterThatAssignsToTheTaskBeingReplacedIsTheLastAssignment) {
  // Lives outside the block below, because the last frame writes its line when the task is
  // destroyed at the end of that block.
  std::vector<std::string> log;
  {
    Task<void> task = WaitForever(log, "old");
    auto reassign = [](Task<void>& task, std::vector<std::string>& log) -> Task<void> {
      try {
        co_await task;
      } catch (const std::runtime_error& error) {
        log.push_back(std::string("awaiter: ") + error.what());
      }
      // Runs in the middle of the caller's own assignment to the same task.
      task = WaitForever(log, "from the awaiter");
    };
    Task<void> awaiter = reassign(task, log);
    // The new coroutine starts first, then the old frame goes and logs "old ended". That resumes
    // the awaiter with an error, and it stores its own task. The assignment that began here then
    // gives up its "new" frame, which logs "new ended", instead of overwriting the later one.
    task = WaitForever(log, "new");
    EXPECT_TRUE(awaiter.IsCompleted());
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(log, (std::vector<std::string>{"old ended", "awaiter: the awaited task was destroyed", "new ended"}));
  }
  EXPECT_EQ(log.back(), "from the awaiter ended");
}

TEST_F(TaskTest, ResultOfAnUnfinishedOrEmptyTaskIsAClearError) {
  CompletionSource<int> source;
  Task<int> running = source.GetTask();
  Task<int> empty;
  for (Task<int>* task : {&running, &empty}) {
    try {
      (void)task->Result();
      ADD_FAILURE() << "Result() did not throw";
    } catch (const std::logic_error& error) {
      EXPECT_STREQ(error.what(), "Result() of a task that has not completed");
    }
  }
}

// A faulted task reaches the log of unhandled errors unless its error was looked at.
TEST_F(TaskTest, AFaultedTaskNobodyLookedAtIsReportedWhenDestroyed) {
  struct Case {
    std::string name;
    std::function<void(Task<void>& task)> handle;
    // How many unhandled errors the log should hold once the task is gone: 1 if nothing looked at
    // the error, otherwise 0.
    size_t reported;
  };
  auto awaitIt = [](Task<void>& task) {
    // The task has already failed, so this coroutine runs to its end within the call. It catches
    // the error, so it has none of its own to report when forgotten.
    [](Task<void>& t) -> Task<void> {
      try {
        co_await t;
      } catch (const std::exception&) {
      }
    }(task).Forget();
  };
  const std::vector<Case> cases = {
      {"destroyed", [](Task<void>&) {}, 1},
      {"forgotten", [](Task<void>& t) { t.Forget(); }, 1},
      {"awaited", awaitIt, 0},
      {"result read", [](Task<void>& t) { EXPECT_THROW(t.Result(), std::runtime_error); }, 0},
      {"error read", [](Task<void>& t) { EXPECT_TRUE(t.Error()); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSupport::LogCapture capture;
    Log::ClearUnhandledErrors();
    {
      Task<void> task = []() -> Task<void> {
        throw std::runtime_error("lost");
        // Never reached, but its presence makes the lambda a coroutine: the exception is then
        // stored in the task instead of leaving the call.
        co_return;
      }();
      ASSERT_TRUE(task.IsFaulted());
      c.handle(task);
    }
    // Read after the block has ended, since a task that was not forgotten reports its error when
    // it is destroyed.
    EXPECT_EQ(Log::UnhandledErrors().size(), c.reported);
  }
}

namespace {

// Counts how often values of this type are copied.
struct Counted {
  // Shared by every object of the type, so a test sets it to 0 before it starts counting.
  static inline int copies = 0;
  int value = 0;
  explicit Counted(int v) : value(v) {}
  Counted(const Counted& other) : value(other.value) { ++copies; }
  Counted(Counted&&) = default;
  Counted& operator=(const Counted& other) {
    value = other.value;
    ++copies;
    return *this;
  }
  Counted& operator=(Counted&&) = default;
};

}  // namespace

TEST_F(TaskTest, ResultsAreMovedAndMayBeMoveOnly) {
  auto make = [](int v) -> Task<std::unique_ptr<int>> {
    auto result = std::make_unique<int>(v);
    // The wait makes the result travel through the stored task to an awaiter that is already
    // suspended, and not through a task finished from the start.
    co_await NextFrame();
    co_return result;
  };
  auto sum = [make]() -> Task<int> {
    co_await CompletedTask();
    std::unique_ptr<int> a = co_await make(1);
    // The lambda's copy of make is read again after a wait, so the lambda object has to outlive
    // the task; it is declared first.
    Task<std::unique_ptr<int>> later = make(2);
    // Awaiting the named task without the move would give a reference to its result, and a
    // unique_ptr cannot be copied from that.
    std::unique_ptr<int> b = co_await std::move(later);
    co_return *a + *b;
  };
  Task<int> total = sum();
  // One frame for each call of make: the second call begins only when the first has ended.
  Frames(2);
  ASSERT_TRUE(total.IsCompleted());
  EXPECT_EQ(total.Result(), 3);

  Counted::copies = 0;
  auto counted = []() -> Task<Counted> {
    Counted local(5);
    co_await NextFrame();
    co_return local;
  };
  // Adds another link, so that the value is handed on twice; each hand-over must be a move for the
  // count to stay at 0.
  auto chain = [counted]() -> Task<Counted> { co_return co_await counted(); };
  Task<Counted> outer = chain();
  Frames(1);
  EXPECT_EQ(outer.Result().value, 5);
  EXPECT_EQ(Counted::copies, 0);
}

// Awaiting a task by name gives a reference to the result it keeps, so any number of awaiters
// share it; awaiting it as an rvalue takes the result out, after which it is gone for everyone.
TEST_F(TaskTest, AnRvalueAwaitTakesTheResultThatLvalueAwaitsShare) {
  CompletionSource<> ready;
  Task<std::unique_ptr<int>> shared = [](CompletionSource<> r) -> Task<std::unique_ptr<int>> {
    co_await r;
    co_return std::make_unique<int>(9);
  }(ready);
  std::vector<const int*> seen;
  auto look = [](Task<std::unique_ptr<int>>& t, std::vector<const int*>& out) -> Task<void> {
    // Bound as a reference because the result stays in the task. The addresses collected here show
    // that both awaiters saw the same object.
    const std::unique_ptr<int>& value = co_await t;
    out.push_back(value.get());
  };
  Task<void> a = look(shared, seen);
  Task<void> b = look(shared, seen);
  ready.SetResult();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[0], shared.Result().get());

  std::unique_ptr<int> taken;
  auto take = [](Task<std::unique_ptr<int>>& t, std::unique_ptr<int>& out) -> Task<void> {
    out = co_await std::move(t);
  };
  // The shared task is already complete, so the result is taken within this call and no frame is
  // run.
  Task<void> c = take(shared, taken);
  ASSERT_TRUE(taken);
  EXPECT_EQ(*taken, 9);
  try {
    (void)shared.Result();
    // A null pointer coming back without an error would hide that an earlier await had emptied the
    // task.
    ADD_FAILURE() << "Result() did not throw";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "the task's result was moved out by an earlier await");
  }
}

TEST_F(TaskTest, MillisecondDelaysFollowTheRealClockBeyondTheFrameCap) {
  bool game = false, real = false;
  auto waitGame = [](bool& flag) -> Task<void> { co_await Delay(1.0); flag = true; };
  auto waitReal = [](bool& flag) -> Task<void> { co_await DelayMs(1000); flag = true; };
  Task<void> a = waitGame(game);
  Task<void> b = waitReal(real);
  // Two long frames are 1.5 s on the real clock, but at most 2/3 s of game time, so just the
  // millisecond delay is over.
  for (int i = 0; i < 2; ++i) {
    clock.Advance(0.75);
    loop.RunFrame();
  }
  EXPECT_TRUE(real);
  EXPECT_FALSE(game);  // game time advances at most 1/3 s per frame
}

// A wait that begins during a frame never ends in that same frame, whichever phase began it.
TEST_F(TaskTest, AWaitBegunInsideAFrameEndsInALaterFrame) {
  using Phase = FrameLoop::Phase;
  struct Wait {
    std::string name;
    std::function<Task<void>(bool& flag)> start;
  };
  const std::vector<Wait> waits = {
      {"NextFrame", [](bool& flag) -> Task<void> { co_await NextFrame(); flag = true; }},
      {"Delay(0)", [](bool& flag) -> Task<void> { co_await Delay(0); flag = true; }},
      {"DelayMs(0)", [](bool& flag) -> Task<void> { co_await DelayMs(0); flag = true; }},
      {"WaitUntil", [](bool& flag) -> Task<void> {
         bool first = true;
         // The exchange makes the first check false and the later ones true. A condition that is
         // true from the start could complete without waiting, which would leave nothing to test.
         co_await WaitUntil([first]() mutable { return !std::exchange(first, false); });
         flag = true;
       }},
  };
  // Frames one fixed step long, so that each has exactly one FixedStep phase.
  auto frame = [this] {
    clock.Advance(loop.Time().fixedDeltaTime);
    loop.RunFrame();
  };
  for (Phase phase : {Phase::Input, Phase::FixedStep, Phase::Update, Phase::Awaiters}) {
    for (const Wait& wait : waits) {
      SCOPED_TRACE(wait.name + " begun in phase " + std::to_string(static_cast<int>(phase)));
      bool resumed = false;
      std::optional<Task<void>> task;
      // Before the scheduler's own hook in the Awaiters phase.
      auto hook = loop.AddHook({phase, -100}, [&] {
        // Starts the wait once, from inside the chosen phase of the first frame. The task lives
        // outside the hook, so the wait goes on after the hook returns.
        if (!task) task = wait.start(resumed);
      });
      frame();
      loop.RemoveHook(hook);
      ASSERT_TRUE(task.has_value());
      EXPECT_FALSE(resumed);
      // The first frame that begins after the wait did, and so the earliest in which it may end; a
      // delay of zero has to end here as well.
      frame();
      EXPECT_TRUE(resumed);
    }
  }
}

// Objects that make themselves current may be destroyed in any order.
TEST(CurrentInstance, TheNewestLiveSchedulerAndLoopAreCurrentWhateverTheOrderOfDestruction) {
  SteppedClock clock;
  auto a = std::make_unique<FrameLoop>(clock);
  auto b = std::make_unique<FrameLoop>(clock);
  auto c = std::make_unique<FrameLoop>(clock);
  auto sa = std::make_unique<TaskScheduler>(*a);
  auto sb = std::make_unique<TaskScheduler>(*b);
  auto sc = std::make_unique<TaskScheduler>(*c);
  FrameLoop* loopA = a.get();
  TaskScheduler* schedulerA = sa.get();
  // Taking out the middle pair changes nothing for the newest. In this test a scheduler goes
  // before the loop it was built on.
  sb.reset();
  b.reset();
  EXPECT_EQ(FrameLoop::Current(), c.get());
  EXPECT_EQ(&TaskScheduler::Current(), sc.get());
  // With c gone, the current place falls back past the destroyed b to a, the newest pair still
  // alive.
  sc.reset();
  c.reset();
  EXPECT_EQ(FrameLoop::Current(), loopA);
  EXPECT_EQ(&TaskScheduler::Current(), schedulerA);
  // Oldest first: the survivor stays current, and nothing is once both are gone.
  auto d = std::make_unique<FrameLoop>(clock);
  auto sd = std::make_unique<TaskScheduler>(*d);
  sa.reset();
  a.reset();
  EXPECT_EQ(FrameLoop::Current(), d.get());
  EXPECT_EQ(&TaskScheduler::Current(), sd.get());
  sd.reset();
  d.reset();
  EXPECT_EQ(FrameLoop::Current(), nullptr);
  // Current() of the scheduler returns a reference and so cannot say that there is none; this
  // separate question can.
  EXPECT_FALSE(TaskScheduler::HasCurrent());
}
