#include <gtest/gtest.h>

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
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(1.0 / 60.0);
      loop.RunFrame();
    }
  }
  SteppedClock clock;
  FrameLoop loop{clock};
  TaskScheduler scheduler{loop};
};

Task<int> Immediate(int v) { co_return v; }

Task<void> Record(std::vector<std::string>& log) {
  log.push_back("start");
  co_await NextFrame();
  log.push_back("frame");
  co_await Delay(0.5);
  log.push_back("delay");
}

Task<void> Throws() {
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
  Frames(2);
  EXPECT_EQ(log.back(), "delay");
  EXPECT_TRUE(task.IsCompleted());
}

TEST_F(TaskTest, CompletedChainsRunSynchronously) {
  auto outer = []() -> Task<int> {
    int sum = 0;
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
  value = 11;
  Frames(1);
  EXPECT_EQ(value, -1);
  EXPECT_THROW(source.SetResult(1), std::logic_error);
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskAndRethrowsFirstError) {
  CompletionSource<> a, b;
  std::vector<Task<void>> list;
  list.push_back(a.GetTask());
  list.push_back(b.GetTask());
  Task<void> all = WhenAll(std::move(list));
  b.SetException(std::make_exception_ptr(std::runtime_error("b failed")));
  EXPECT_FALSE(all.IsCompleted());
  a.SetResult();
  ASSERT_TRUE(all.IsFaulted());
  EXPECT_THROW(all.Result(), std::runtime_error);
}

TEST_F(TaskTest, ForgottenTaskErrorReachesUnhandledLog) {
  TestSupport::LogCapture capture;
  Log::ClearUnhandledErrors();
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
  Frames(700);
  EXPECT_FALSE(resumed);
}

TEST(TaskShutdown, SchedulerDestroysDetachedTasksStillWaiting) {
  SteppedClock clock;
  FrameLoop loop(clock);
  auto scheduler = std::make_unique<TaskScheduler>(loop);
  CompletionSource<> never;
  auto waitForever = [](CompletionSource<> s) -> Task<void> { co_await s; };
  waitForever(never).Forget();
  auto waitFrames = []() -> Task<void> {
    for (;;) co_await NextFrame();
  };
  waitFrames().Forget();
  EXPECT_EQ(DetachedTaskCount(), 2u);
  scheduler.reset();  // LeakSanitizer checks that both frames are gone
  EXPECT_EQ(DetachedTaskCount(), 0u);
}

TEST_F(TaskTest, AwaitingAnEmptyTaskCompletesOrFailsClearly) {
  bool done = false;
  auto awaitEmpty = [](bool* flag) -> Task<void> {
    Task<void> empty;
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
  stale = Task<void>();  // its awaiter goes now, after its scheduler
  clock.Advance(1.0 / 60.0);
  loop.RunFrame();
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
}
