#pragma once

#include <coroutine>

namespace Kiln::TaskDetail {

class WaitList;

// One coroutine suspended on a task or a completion source. It lives in the awaiting frame and
// withdraws from the list it is in when that frame is destroyed before it was resumed.
class WaitNode {
 public:
  WaitNode() = default;
  WaitNode(const WaitNode&) = delete;
  WaitNode& operator=(const WaitNode&) = delete;
  inline ~WaitNode();

  std::coroutine_handle<> continuation;
  // Set when what it waited on was destroyed before resuming it.
  bool abandoned = false;

 private:
  friend class WaitList;
  WaitList* _list = nullptr;
  WaitNode* _prev = nullptr;
  WaitNode* _next = nullptr;
};

// The coroutines waiting on one thing, in the order they began to wait.
class WaitList {
 public:
  WaitList() = default;
  WaitList(const WaitList&) = delete;
  WaitList& operator=(const WaitList&) = delete;

  bool Empty() const { return _first == nullptr; }

  void PushBack(WaitNode& node) {
    node._list = this;
    node._prev = _last;
    node._next = nullptr;
    (_last ? _last->_next : _first) = &node;
    _last = &node;
  }

  void Remove(WaitNode& node) {
    (node._prev ? node._prev->_next : _first) = node._next;
    (node._next ? node._next->_prev : _last) = node._prev;
    node._list = nullptr;
  }

  // Unlinks and returns the longest-waiting node, or null. The caller resumes it: read its
  // continuation first, as the node may be gone once its frame runs.
  WaitNode* PopFront() {
    WaitNode* node = _first;
    if (node) Remove(*node);
    return node;
  }

  // Resumes every waiting coroutine in order; `abandoned` tells them what they waited on is gone.
  void ResumeAll(bool abandoned) {
    while (WaitNode* node = PopFront()) {
      node->abandoned = abandoned;
      node->continuation.resume();
    }
  }

 private:
  WaitNode* _first = nullptr;
  WaitNode* _last = nullptr;
};

WaitNode::~WaitNode() {
  if (_list) _list->Remove(*this);
}

}  // namespace Kiln::TaskDetail
