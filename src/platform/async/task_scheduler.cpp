/*
 * Keeps suspended coroutine handles in a map ordered by id and resumes the due ones when the frame
 * loop runs its hook. Registering a wait records the current frame with any deadline or condition.
 * ResumeDue first collects candidate ids, then looks each up again before resuming it, because
 * resumed code may add or cancel waits.
 */
#include "platform/async/task_scheduler.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/async/task.h"

namespace Kiln {

bool TaskScheduler::IsAlive(const TaskScheduler* scheduler) { return CurrentInstance<TaskScheduler>::IsAlive(scheduler); }

TaskScheduler::TaskScheduler(FrameLoop& loop) : _loop(loop) {
  _hook = _loop.AddHook(FrameHooks::kTaskResume, [this] { ResumeDue(); });
}

TaskScheduler::~TaskScheduler() {
  // Frames still waiting are destroyed: their awaiters cancel their waits as they go.
  DestroyDetachedTasks();
  // Waits still left belong to frames owned elsewhere, so their handles are dropped here, not
  // destroyed.
  _waits.clear();
  _loop.RemoveHook(_hook);
}

TaskScheduler& TaskScheduler::Current() {
  TaskScheduler* current = CurrentInstance<TaskScheduler>::Get();
  if (!current) throw std::logic_error("no task scheduler is running");
  return *current;
}

bool TaskScheduler::HasCurrent() { return CurrentInstance<TaskScheduler>::Get() != nullptr; }

TaskScheduler::WaitId TaskScheduler::Add(Wait wait) {
  // Unique across schedulers: an awaiter that outlives its scheduler may cancel by id on a new
  // scheduler at the same address.
  static WaitId nextId = 1;
  WaitId id = nextId++;
  _waits.emplace(id, std::move(wait));
  return id;
}

TaskScheduler::WaitId TaskScheduler::WaitNextFrame(std::coroutine_handle<> handle) {
  return Add({handle, Kind::NextFrame, _loop.Time().frameCount, 0.0, nullptr});
}

// The deadline is absolute: 1.5 seconds asked for at time 12.0 is due at 13.5.
TaskScheduler::WaitId TaskScheduler::WaitGameTime(std::coroutine_handle<> handle, double seconds) {
  return Add({handle, Kind::GameTime, _loop.Time().frameCount, _loop.Time().time + seconds, nullptr});
}

TaskScheduler::WaitId TaskScheduler::WaitRealTime(std::coroutine_handle<> handle, double seconds) {
  // The clock's own reading: frame time is capped per frame, real time is not.
  return Add({handle, Kind::RealTime, _loop.Time().frameCount, _loop.Time().realtime + seconds, nullptr});
}

TaskScheduler::WaitId TaskScheduler::WaitUntil(std::coroutine_handle<> handle, std::function<bool()> condition,
                                               std::exception_ptr* failure) {
  return Add({handle, Kind::Condition, _loop.Time().frameCount, 0.0, std::move(condition), failure});
}

// An id no longer in the map is ignored.
void TaskScheduler::Cancel(WaitId id) { _waits.erase(id); }

bool TaskScheduler::IsDue(const Wait& wait) const {
  const FrameTime& time = _loop.Time();
  // Even a delay of zero therefore waits for a later frame.
  if (wait.frame >= time.frameCount) return false;
  switch (wait.kind) {
    case Kind::NextFrame: return true;
    // The tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to slightly
    // less than 1.0.
    case Kind::GameTime: return time.time + 1e-9 >= wait.due;
    case Kind::RealTime: return time.realtime + 1e-9 >= wait.due;
    case Kind::Condition: return wait.condition();
  }
  return false;
}

double TaskScheduler::SecondsUntilDue(double longest) const {
  const FrameTime& time = _loop.Time();
  double soonest = longest;
  for (const auto& [id, wait] : _waits) {
    if (wait.kind == Kind::RealTime) {
      soonest = std::min(soonest, wait.due - time.realtime);
    } else if (wait.kind == Kind::GameTime && time.timeScale > 0.0f) {
      // Game time left is converted to real time: 1 second at a time scale of 0.5 takes 2 real
      // seconds.
      soonest = std::min(soonest, (wait.due - time.time) / time.timeScale);
    }
  }
  // An overdue wait gives a negative difference, which becomes 0.
  return std::max(0.0, soonest);
}

void TaskScheduler::ResumeDue() {
  std::vector<WaitId> due;
  for (auto& [id, wait] : _waits) {
    if (wait.kind != Kind::Condition && IsDue(wait)) due.push_back(id);
  }
  // Conditions are evaluated one by one below, as resuming others may change them.
  for (auto& [id, wait] : _waits) {
    if (wait.kind == Kind::Condition && wait.frame < _loop.Time().frameCount) due.push_back(id);
  }
  // Ids grow with registration, so sorting merges the two passes back into that order. Waits added
  // during the loop below are not in `due` and stay for a later frame.
  std::sort(due.begin(), due.end());
  for (WaitId id : due) {
    auto it = _waits.find(id);
    if (it == _waits.end()) continue;  // its frame was destroyed meanwhile
    if (it->second.kind == Kind::Condition) {
      try {
        // A condition that does not hold stays registered; one that throws falls through, so its
        // frame resumes and rethrows the error.
        if (!it->second.condition()) continue;
      } catch (...) {
        *it->second.failure = std::current_exception();
      }
    }
    // The handle is copied and the entry erased before resuming, as the resumed code may destroy
    // its frame or change the map.
    auto handle = it->second.handle;
    _waits.erase(it);
    handle.resume();
  }
}

}  // namespace Kiln
