#include "platform/async/task.h"

#include <vector>

#include "platform/core/log.h"

namespace Kiln {
namespace TaskDetail {
namespace {
std::vector<std::coroutine_handle<>>& Detached() {
  static std::vector<std::coroutine_handle<>> detached;
  return detached;
}
}  // namespace

void RegisterDetached(std::coroutine_handle<> handle) { Detached().push_back(handle); }

void UnregisterDetached(std::coroutine_handle<> handle) {
  auto& list = Detached();
  std::erase(list, handle);
}

PromiseBase::~PromiseBase() {
  if (destroyedFlag) *destroyedFlag = true;
  if (error && !errorSeen) Log::Unhandled(error);
  awaiters.ResumeAll(/*abandoned=*/true);
}

std::coroutine_handle<> PromiseBase::Finish(PromiseBase& promise, std::coroutine_handle<> self) noexcept {
  bool destroyed = false;
  promise.destroyedFlag = &destroyed;
  while (WaitNode* node = promise.awaiters.PopFront()) {
    std::coroutine_handle<> next = node->continuation;
    if (promise.awaiters.Empty() && !promise.detached) {
      promise.destroyedFlag = nullptr;
      return next;  // symmetric transfer: chains of tasks completing at once keep a flat stack
    }
    next.resume();
    if (destroyed) return std::noop_coroutine();
  }
  promise.destroyedFlag = nullptr;
  if (promise.detached) {
    UnregisterDetached(self);
    self.destroy();
  }
  return std::noop_coroutine();
}
}  // namespace TaskDetail

void DestroyDetachedTasks() {
  // One at a time: destroying a frame can finish other detached tasks, which then remove
  // themselves from the list.
  auto& list = TaskDetail::Detached();
  while (!list.empty()) {
    auto handle = list.back();
    list.pop_back();
    handle.destroy();
  }
}

size_t DetachedTaskCount() { return TaskDetail::Detached().size(); }

}  // namespace Kiln
