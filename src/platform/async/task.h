#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/core/log.h"

namespace Kiln {

template <class T = void>
class Task;

namespace TaskDetail {

// Detached (fire-and-forget) frames still running; destroyed all at once at shutdown.
void RegisterDetached(std::coroutine_handle<> handle);
void UnregisterDetached(std::coroutine_handle<> handle);

struct PromiseBase {
  std::coroutine_handle<> continuation;
  std::exception_ptr error;
  bool detached = false;

  // Tasks start at once and run synchronously up to their first suspension.
  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
      PromiseBase& promise = self.promise();
      if (promise.continuation) return promise.continuation;  // symmetric transfer
      if (promise.detached) {
        if (promise.error) Log::Unhandled(promise.error);
        UnregisterDetached(self);
        self.destroy();
      }
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() { error = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  Task<T> get_return_object();
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};

template <>
struct Promise<void> : PromiseBase {
  Task<void> get_return_object();
  void return_void() {}
};

}  // namespace TaskDetail

// An awaitable unit of work on the main thread. It starts running when called. Destroying a
// Task that has not finished cancels it (its frame and everything it awaits are destroyed);
// `Forget()` lets it run on by itself instead, with any error it raises sent to the log of
// unhandled errors.
template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = TaskDetail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle handle) : _handle(handle) {}
  Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool IsValid() const { return static_cast<bool>(_handle); }
  bool IsCompleted() const { return _handle && _handle.done(); }
  bool IsFaulted() const { return IsCompleted() && _handle.promise().error; }
  std::exception_ptr Error() const { return IsCompleted() ? _handle.promise().error : nullptr; }

  // The result of a completed task; rethrows its error.
  decltype(auto) Result() const {
    auto& promise = _handle.promise();
    if (promise.error) std::rethrow_exception(promise.error);
    if constexpr (!std::is_void_v<T>) return (*promise.value);
  }

  void Forget() {
    if (!_handle) return;
    Handle handle = std::exchange(_handle, {});
    if (handle.done()) {
      if (handle.promise().error) Log::Unhandled(handle.promise().error);
      handle.destroy();
      return;
    }
    handle.promise().detached = true;
    TaskDetail::RegisterDetached(handle);
  }

  struct Awaiter {
    Handle handle;
    bool await_ready() const noexcept { return !handle || handle.done(); }
    void await_suspend(std::coroutine_handle<> continuation) noexcept {
      handle.promise().continuation = continuation;
    }
    T await_resume() {
      if (!handle) {
        // An empty task counts as done; it has no value to give.
        if constexpr (std::is_void_v<T>) return;
        else throw std::logic_error("awaited an empty task");
      }
      auto& promise = handle.promise();
      promise.continuation = {};
      if (promise.error) std::rethrow_exception(promise.error);
      if constexpr (!std::is_void_v<T>) return *promise.value;
    }
  };
  Awaiter operator co_await() const noexcept { return Awaiter{_handle}; }

 private:
  void Reset() {
    if (_handle) {
      _handle.destroy();
      _handle = {};
    }
  }
  Handle _handle;
};

namespace TaskDetail {
template <class T>
Task<T> Promise<T>::get_return_object() {
  return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() {
  return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace TaskDetail

// Destroys every detached task still waiting (the loop is shutting down).
void DestroyDetachedTasks();
size_t DetachedTaskCount();

// A task that has already completed.
inline Task<void> CompletedTask() { co_return; }

}  // namespace Kiln
