#include "platform/async/task.h"

#include <vector>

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
