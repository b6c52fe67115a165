#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/async/wait_list.h"
#include "platform/core/log.h"

namespace Kiln {

template <class T = void>
class Task;

namespace TaskDetail {

// Detached (fire-and-forget) frames still running; destroyed all at once at shutdown.
void RegisterDetached(std::coroutine_handle<> handle);
void UnregisterDetached(std::coroutine_handle<> handle);

struct PromiseBase {
  PromiseBase() = default;
  PromiseBase(const PromiseBase&) = delete;
  PromiseBase& operator=(const PromiseBase&) = delete;
  // Reports an error nobody looked at, and resumes the awaiters still waiting with an error.
  ~PromiseBase();

  WaitList awaiters;
  std::exception_ptr error;
  bool errorSeen = false;
  bool detached = false;
  // While the final step resumes awaiters, one of them may destroy this frame: this flag, on the
  // final step's stack, tells it so.
  bool* destroyedFlag = nullptr;

  // Tasks start at once and run synchronously up to their first suspension.
  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    // Resumes the awaiters in order, the last one by symmetric transfer; a detached task then
    // destroys its own frame.
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
      return Finish(self.promise(), self);
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  static std::coroutine_handle<> Finish(PromiseBase& promise, std::coroutine_handle<> self) noexcept;
  void unhandled_exception() { error = std::current_exception(); }

  // Rethrows the task's error, which then counts as seen.
  void RethrowError() {
    errorSeen = errorSeen || error;
    if (error) std::rethrow_exception(error);
  }
};

template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  bool taken = false;
  Task<T> get_return_object();
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
  const T& Value() {
    RethrowError();
    if (taken) throw std::logic_error("the task's result was moved out by an earlier await");
    return *value;
  }
  T Take() {
    Value();
    taken = true;
    return std::move(*value);
  }
};

template <>
struct Promise<void> : PromiseBase {
  Task<void> get_return_object();
  void return_void() {}
};

// What awaiting a task gives: its result by reference (the task keeps it), or taken by move.
template <class T, bool kTake>
using AwaitResult = std::conditional_t<std::is_void_v<T>, void,
                                       std::conditional_t<kTake, T, std::add_lvalue_reference_t<const T>>>;

}  // namespace TaskDetail

// An awaitable unit of work on the main thread. It starts running when called. Destroying a
// Task that has not finished cancels it (its frame and everything it awaits are destroyed, and
// coroutines awaiting it resume with an error); `Forget()` lets it run on by itself instead.
// An error of a task that nobody awaited and whose Result() or Error() nobody read is sent to
// the log of unhandled errors when the task goes.
//
// Any number of coroutines may await one task; they resume once each, in the order they began
// to wait. Awaiting a task by name (`co_await task`) gives a const reference to the result the
// task keeps; awaiting an rvalue (`co_await MakeTask()`, `co_await std::move(task)`) moves the
// result out, after which awaiting the task or reading its result throws std::logic_error.
template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = TaskDetail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle handle) : _handle(handle) {}
  Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  // The new frame is stored before the old one is destroyed: an awaiter resumed by that
  // destruction that assigns to this task again replaces (and cancels) the new frame, not a
  // frame that is about to be overwritten.
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Handle old = std::exchange(_handle, std::exchange(other._handle, {}));
      if (old) old.destroy();
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool IsValid() const { return static_cast<bool>(_handle); }
  bool IsCompleted() const { return _handle && _handle.done(); }
  bool IsFaulted() const { return IsCompleted() && _handle.promise().error; }
  // The error of a completed task, or null; the error then counts as seen.
  std::exception_ptr Error() const {
    if (!IsCompleted()) return nullptr;
    auto& promise = _handle.promise();
    promise.errorSeen = promise.errorSeen || promise.error;
    return promise.error;
  }

  // The result of a completed task; rethrows its error. Throws std::logic_error when the task
  // has not completed or its result was moved out.
  TaskDetail::AwaitResult<T, false> Result() const {
    if (!IsCompleted()) throw std::logic_error("Result() of a task that has not completed");
    if constexpr (std::is_void_v<T>) {
      _handle.promise().RethrowError();
    } else {
      return _handle.promise().Value();
    }
  }

  void Forget() {
    if (!_handle) return;
    Handle handle = std::exchange(_handle, {});
    if (handle.done()) {
      handle.destroy();
      return;
    }
    handle.promise().detached = true;
    TaskDetail::RegisterDetached(handle);
  }

  template <bool kTake>
  class Awaiter : TaskDetail::WaitNode {
   public:
    explicit Awaiter(Handle handle) : _awaited(handle) {}
    bool await_ready() const noexcept { return !_awaited || _awaited.done(); }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept {
      continuation = awaiting;
      _awaited.promise().awaiters.PushBack(*this);
    }
    TaskDetail::AwaitResult<T, kTake> await_resume() {
      if (abandoned) throw std::runtime_error("the awaited task was destroyed");
      if (!_awaited) {
        // An empty task counts as done; it has no value to give.
        if constexpr (std::is_void_v<T>) return;
        else throw std::logic_error("awaited an empty task");
      }
      auto& promise = _awaited.promise();
      if constexpr (std::is_void_v<T>) promise.RethrowError();
      else if constexpr (kTake) return promise.Take();
      else return promise.Value();
    }

   private:
    Handle _awaited;
  };
  Awaiter<false> operator co_await() const& noexcept { return Awaiter<false>(_handle); }
  Awaiter<true> operator co_await() && noexcept { return Awaiter<true>(_handle); }

 private:
  void Reset() {
    // Emptied first: awaiters resumed while the frame is destroyed see no half-destroyed task.
    if (_handle) std::exchange(_handle, {}).destroy();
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
