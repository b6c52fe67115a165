/*
 * Lets ordinary code complete something that coroutines are waiting for. The source and its
 * awaiters share one state: a setter stores the value or error there and then resumes the waiters,
 * which read the outcome back in await_resume. The first completion wins; after it the Try setters
 * return false and the others throw.
 */
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/async/task.h"
#include "platform/async/wait_list.h"

namespace Kiln {

namespace TaskDetail {
template <class T>
struct CompletionState {
  using Value = std::conditional_t<std::is_void_v<T>, bool, T>;
  // For void a bool stands in, as optional cannot hold void; its presence marks completion, not
  // its value.
  std::optional<Value> value;
  std::exception_ptr error;
  WaitList waiters;
  bool IsDone() const { return value.has_value() || error; }
};
}  // namespace TaskDetail

// A task completed by hand. Waiting tasks resume synchronously inside SetResult/SetException.
template <class T = void>
class CompletionSource {
  using State = TaskDetail::CompletionState<T>;

 public:
  CompletionSource() : _state(std::make_shared<State>()) {}

  bool IsCompleted() const { return _state->IsDone(); }

  template <class U = T>
    requires(!std::is_void_v<U>)
  bool TrySetResult(U value) {
    if (_state->IsDone()) return false;
    _state->value.emplace(std::move(value));
    // A resumed waiter may destroy this source, so the local pointer keeps the state alive while
    // its list is being walked. No member may be used after ResumeAll.
    std::shared_ptr<State> keep = _state;
    keep->waiters.ResumeAll(/*abandoned=*/false);
    return true;
  }
  template <class U = T>
    requires std::is_void_v<U>
  bool TrySetResult() {
    if (_state->IsDone()) return false;
    _state->value.emplace(true);
    std::shared_ptr<State> keep = _state;
    keep->waiters.ResumeAll(/*abandoned=*/false);
    return true;
  }
  bool TrySetException(std::exception_ptr error) {
    if (_state->IsDone()) return false;
    _state->error = error;
    std::shared_ptr<State> keep = _state;
    keep->waiters.ResumeAll(/*abandoned=*/false);
    return true;
  }
  template <class... A>
  void SetResult(A&&... a) {
    if (!TrySetResult(std::forward<A>(a)...)) throw std::logic_error("completion source already completed");
  }
  void SetException(std::exception_ptr error) {
    if (!TrySetException(error)) throw std::logic_error("completion source already completed");
  }

  // Shares ownership of the state, so the outcome can still be read once the source is gone.
  class Awaiter : TaskDetail::WaitNode {
   public:
    explicit Awaiter(std::shared_ptr<State> state) : _shared(std::move(state)) {}
    bool await_ready() const noexcept { return _shared->IsDone(); }
    void await_suspend(std::coroutine_handle<> h) {
      continuation = h;
      _shared->waiters.PushBack(*this);
    }
    // Returns a copy of the value, so several waiters can each receive it.
    T await_resume() {
      if (_shared->error) std::rethrow_exception(_shared->error);
      if constexpr (!std::is_void_v<T>) return *_shared->value;
    }

   private:
    std::shared_ptr<State> _shared;
  };
  Awaiter operator co_await() const { return Awaiter(_state); }

  // A task that completes with this source.
  Task<T> GetTask() const { return Await(_state); }

 private:
  // Static and taking the state by value: the coroutine frame then holds the state itself and does
  // not depend on the source's lifetime.
  static Task<T> Await(std::shared_ptr<State> state) {
    if constexpr (std::is_void_v<T>) {
      co_await Awaiter(state);
    } else {
      co_return co_await Awaiter(state);
    }
  }
  std::shared_ptr<State> _state;
};

}  // namespace Kiln
