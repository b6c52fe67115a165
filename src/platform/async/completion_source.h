#pragma once

#include <coroutine>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/async/task.h"

namespace Kiln {

namespace TaskDetail {
template <class T>
struct CompletionState {
  using Value = std::conditional_t<std::is_void_v<T>, bool, T>;
  std::optional<Value> value;
  std::exception_ptr error;
  uint64_t nextWaiter = 1;
  std::map<uint64_t, std::coroutine_handle<>> waiters;
  bool IsDone() const { return value.has_value() || error; }
  void ResumeWaiters() {
    std::vector<uint64_t> ids;
    for (auto& entry : waiters) ids.push_back(entry.first);
    for (uint64_t id : ids) {
      auto it = waiters.find(id);
      if (it == waiters.end()) continue;
      auto handle = it->second;
      waiters.erase(it);
      handle.resume();
    }
  }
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
    std::shared_ptr<State> keep = _state;
    keep->ResumeWaiters();
    return true;
  }
  template <class U = T>
    requires std::is_void_v<U>
  bool TrySetResult() {
    if (_state->IsDone()) return false;
    _state->value.emplace(true);
    std::shared_ptr<State> keep = _state;
    keep->ResumeWaiters();
    return true;
  }
  bool TrySetException(std::exception_ptr error) {
    if (_state->IsDone()) return false;
    _state->error = error;
    std::shared_ptr<State> keep = _state;
    keep->ResumeWaiters();
    return true;
  }
  template <class... A>
  void SetResult(A&&... a) {
    if (!TrySetResult(std::forward<A>(a)...)) throw std::logic_error("completion source already completed");
  }
  void SetException(std::exception_ptr error) {
    if (!TrySetException(error)) throw std::logic_error("completion source already completed");
  }

  struct Awaiter {
    std::shared_ptr<State> state;
    uint64_t id = 0;
    Awaiter(std::shared_ptr<State> s) : state(std::move(s)) {}
    Awaiter(const Awaiter&) = delete;
    ~Awaiter() {
      if (id != 0) state->waiters.erase(id);
    }
    bool await_ready() const noexcept { return state->IsDone(); }
    void await_suspend(std::coroutine_handle<> h) {
      id = state->nextWaiter++;
      state->waiters.emplace(id, h);
    }
    T await_resume() {
      id = 0;
      if (state->error) std::rethrow_exception(state->error);
      if constexpr (!std::is_void_v<T>) return *state->value;
    }
  };
  Awaiter operator co_await() const { return Awaiter(_state); }

  // A task that completes with this source.
  Task<T> GetTask() const { return Await(_state); }

 private:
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
