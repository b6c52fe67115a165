#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/async/task.h"

namespace KestrelSdk::Core::Utils {

// An action a DebounceDispatcher runs. Its identity is the object: dispatching the same object
// again is the same action, a new object doing the same thing is a different one.
class DebouncedAction {
 public:
  explicit DebouncedAction(std::function<void()> run) : _run(std::move(run)) {}
  void Run() const { _run(); }

 private:
  std::function<void()> _run;
};

// Delays an action and drops it when a different action was dispatched in the meantime. Each
// dispatch waits its own delay; when it ends, the action runs if it is still the one dispatched
// last. So a burst of different actions runs only the last one, while one shared action
// dispatched again and again runs once per dispatch.
// Main thread only. An error raised by an action is not caught here.
class DebounceDispatcher {
 public:
  explicit DebounceDispatcher(int32_t debounceMs);
  // Dispatches still waiting are dropped.
  ~DebounceDispatcher();
  DebounceDispatcher(const DebounceDispatcher&) = delete;
  DebounceDispatcher& operator=(const DebounceDispatcher&) = delete;

  // Returns at once; the action may run later, from the frame loop.
  void Dispatch(std::shared_ptr<const DebouncedAction> debouncedAction);

  // Whether a dispatch is waiting whose action will run.
  bool HasPending() const;
  // Runs now, once, the action the waiting dispatches would run, and drops those dispatches.
  void FlushPending();
  // FlushPending on every live dispatcher, in the order they were made (the quit and pause
  // paths). An action that fails goes to the log of unhandled errors; the others still run.
  static void FlushAll();


 private:
  struct State {
    int32_t debounceMs = 0;
    std::shared_ptr<const DebouncedAction> prevDebouncedAction;
    // A flush or the dispatcher's end starts a new generation: older dispatches do nothing.
    uint64_t generation = 0;
    // Dispatches of the current generation still waiting.
    uint64_t waiting = 0;
  };
  static Kiln::Task<void> RunAfterDelay(std::shared_ptr<State> state,
                                        std::shared_ptr<const DebouncedAction> debouncedAction,
                                        uint64_t generation);

  std::shared_ptr<State> _state;
};

}  // namespace KestrelSdk::Core::Utils
