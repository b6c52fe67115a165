#pragma once

#include <coroutine>
#include <functional>
#include <vector>

#include "platform/async/task.h"
#include "platform/async/task_scheduler.h"

namespace Kiln {

namespace TaskDetail {

// Base of the scheduler's awaiters: if the waiting frame is destroyed, the wait is cancelled.
class ScheduledAwaiter {
 public:
  ScheduledAwaiter() : _scheduler(&TaskScheduler::Current()) {}
  ScheduledAwaiter(const ScheduledAwaiter&) = delete;
  ScheduledAwaiter& operator=(const ScheduledAwaiter&) = delete;
  ~ScheduledAwaiter() {
    if (_id != 0 && TaskScheduler::IsAlive(_scheduler)) _scheduler->Cancel(_id);
  }
  bool await_ready() const noexcept { return false; }
  void await_resume() noexcept { _id = 0; }

 protected:
  TaskScheduler* _scheduler;
  TaskScheduler::WaitId _id = 0;
};

struct NextFrameAwaiter : ScheduledAwaiter {
  void await_suspend(std::coroutine_handle<> h) { _id = _scheduler->WaitNextFrame(h); }
};

struct GameDelayAwaiter : ScheduledAwaiter {
  explicit GameDelayAwaiter(double seconds) : _seconds(seconds) {}
  void await_suspend(std::coroutine_handle<> h) { _id = _scheduler->WaitGameTime(h, _seconds); }
  double _seconds;
};

struct RealDelayAwaiter : ScheduledAwaiter {
  explicit RealDelayAwaiter(double seconds) : _seconds(seconds) {}
  void await_suspend(std::coroutine_handle<> h) { _id = _scheduler->WaitRealTime(h, _seconds); }
  double _seconds;
};

struct ConditionAwaiter : ScheduledAwaiter {
  explicit ConditionAwaiter(std::function<bool()> condition) : _condition(std::move(condition)) {}
  bool await_ready() const { return _condition(); }
  void await_suspend(std::coroutine_handle<> h) { _id = _scheduler->WaitUntil(h, _condition, &_failure); }
  // A condition that threw while the frame loop checked it fails the waiting task.
  void await_resume() {
    ScheduledAwaiter::await_resume();
    if (_failure) std::rethrow_exception(_failure);
  }
  std::function<bool()> _condition;
  std::exception_ptr _failure;
};

}  // namespace TaskDetail

// Resumes in the next frame's Awaiters phase.
inline TaskDetail::NextFrameAwaiter NextFrame() { return {}; }
// Resumes once `seconds` of game time (following the time scale) have passed.
inline TaskDetail::GameDelayAwaiter Delay(double seconds) { return TaskDetail::GameDelayAwaiter(seconds); }
// Resumes once `milliseconds` of unscaled time have passed.
inline TaskDetail::RealDelayAwaiter DelayMs(double milliseconds) {
  return TaskDetail::RealDelayAwaiter(milliseconds / 1000.0);
}
// Completes at once if `condition` holds, otherwise in the first frame in which it holds.
inline TaskDetail::ConditionAwaiter WaitUntil(std::function<bool()> condition) {
  return TaskDetail::ConditionAwaiter(std::move(condition));
}

// Completes when every task has completed; then rethrows the first error, if any.
Task<void> WhenAll(std::vector<Task<void>> tasks);

}  // namespace Kiln
