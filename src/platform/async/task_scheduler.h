#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>

#include "platform/core/current_instance.h"
#include "platform/core/frame_loop.h"

namespace Kiln {

// Resumes suspended tasks from the frame loop's Awaiters phase: next-frame waits, game-time
// delays, real-time delays and wait-until conditions, in the order they were registered.
class TaskScheduler {
 public:
  using WaitId = uint64_t;

  explicit TaskScheduler(FrameLoop& loop);
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  static TaskScheduler& Current();
  static bool HasCurrent();
  // Whether `scheduler` is still alive (an awaiter may outlive the loop it waited on).
  static bool IsAlive(const TaskScheduler* scheduler);

  WaitId WaitNextFrame(std::coroutine_handle<> handle);
  WaitId WaitGameTime(std::coroutine_handle<> handle, double seconds);
  WaitId WaitRealTime(std::coroutine_handle<> handle, double seconds);
  // A condition that throws ends the wait: the error is stored in `failure` and the waiting
  // frame resumes to rethrow it, while the other waits of the frame go on.
  WaitId WaitUntil(std::coroutine_handle<> handle, std::function<bool()> condition, std::exception_ptr* failure);
  // Called by an awaiter whose frame is destroyed before it was resumed.
  void Cancel(WaitId id);

  size_t WaitingCount() const { return _waits.size(); }
  FrameLoop& Loop() { return _loop; }

  // Real seconds from the start of the current frame until the next delay is due, at most
  // `longest`: what an idle loop may sleep. Next-frame and condition waits ask for no sooner a
  // frame; a game-time delay follows the time scale and never comes due while time stands still.
  double SecondsUntilDue(double longest) const;

  // Resumes what is due; the Awaiters phase calls it once per frame.
  void ResumeDue();

 private:
  enum class Kind { NextFrame, GameTime, RealTime, Condition };
  struct Wait {
    std::coroutine_handle<> handle;
    Kind kind;
    uint64_t frame;  // the frame in which the wait began: never resumed in that same frame
    double due;
    std::function<bool()> condition;
    std::exception_ptr* failure = nullptr;
  };
  WaitId Add(Wait wait);
  bool IsDue(const Wait& wait) const;

  FrameLoop& _loop;
  FrameLoop::HookId _hook;
  std::map<WaitId, Wait> _waits;
  CurrentInstance<TaskScheduler> _current{*this};
};

}  // namespace Kiln
