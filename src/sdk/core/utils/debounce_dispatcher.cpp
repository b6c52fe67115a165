/*
 * Delays actions and runs only the latest of a burst. Each Dispatch starts its own delay task; on
 * waking, the task checks that its generation is current and its action still the latest. Flushing
 * and destruction raise the generation, which makes the sleeping tasks end without effect. The
 * tasks share ownership of the state, so they can wake after their dispatcher is gone. FlushAll
 * reaches the dispatchers through a process-wide list.
 */
#include "sdk/core/utils/debounce_dispatcher.h"

#include <algorithm>
#include <vector>

#include "platform/async/awaitables.h"
#include "platform/core/log.h"

namespace KestrelSdk::Core::Utils {
namespace {
// First used inside a dispatcher's constructor, so the list is complete before any static
// dispatcher is and is destroyed after it; the destructor can still remove itself.
std::vector<DebounceDispatcher*>& LiveDispatchers() {
  static std::vector<DebounceDispatcher*> live;
  return live;
}
}  // namespace

DebounceDispatcher::DebounceDispatcher(int32_t debounceMs) : _state(std::make_shared<State>()) {
  _state->debounceMs = debounceMs;
  LiveDispatchers().push_back(this);
}

DebounceDispatcher::~DebounceDispatcher() {
  ++_state->generation;
  _state->waiting = 0;
  std::erase(LiveDispatchers(), this);
}

void DebounceDispatcher::Dispatch(std::shared_ptr<const DebouncedAction> debouncedAction) {
  _state->prevDebouncedAction = debouncedAction;
  // With a 200 ms delay, dispatches at 0, 50 and 100 ms wake at 200, 250 and 300. The count goes
  // 3, 2, 1, 0, and only the last task finds its own action recorded.
  ++_state->waiting;
  RunAfterDelay(_state, std::move(debouncedAction), _state->generation).Forget();
}

Kiln::Task<void> DebounceDispatcher::RunAfterDelay(std::shared_ptr<State> state,
                                                   std::shared_ptr<const DebouncedAction> debouncedAction,
                                                   uint64_t generation) {
  co_await Kiln::DelayMs(state->debounceMs);
  // A stale task must leave the count alone: the flush already reset it, and it may now count
  // newer dispatches.
  if (generation != state->generation) co_return;
  --state->waiting;
  if (state->prevDebouncedAction == debouncedAction) debouncedAction->Run();
}

bool DebounceDispatcher::HasPending() const { return _state->waiting > 0; }

void DebounceDispatcher::FlushPending() {
  if (_state->waiting == 0) return;
  // Both are updated before the action runs, so a Dispatch made by the action belongs to the new
  // generation and waits its normal delay.
  ++_state->generation;
  _state->waiting = 0;
  // The last dispatch is the last to end its delay, and its action is the one recorded last.
  // Held here: the action may destroy this dispatcher.
  std::shared_ptr<const DebouncedAction> action = _state->prevDebouncedAction;
  action->Run();
}

void DebounceDispatcher::FlushAll() {
  // A copy: an action may make or destroy dispatchers.
  std::vector<DebounceDispatcher*> live = LiveDispatchers();
  for (DebounceDispatcher* dispatcher : live) {
    // Looked up again each time, since an earlier action may have destroyed this dispatcher and
    // left the copied pointer dangling.
    if (std::find(LiveDispatchers().begin(), LiveDispatchers().end(), dispatcher) == LiveDispatchers().end()) {
      continue;
    }
    try {
      dispatcher->FlushPending();
    } catch (...) {
      // Caught per dispatcher, so one failed write does not keep the others from running.
      Kiln::Log::Unhandled(std::current_exception());
    }
  }
}

}  // namespace KestrelSdk::Core::Utils
