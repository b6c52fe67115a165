/*
 * Awaits the tasks in turn; they are already running, so the order does not delay their work.
 */
#include "platform/async/awaitables.h"

namespace Kiln {

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  std::exception_ptr first;
  for (auto& task : tasks) {
    try {
      co_await task;
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace Kiln
