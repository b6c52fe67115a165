#pragma once

#include <vector>

#include "navigation/stack/screens_stack_item.h"

namespace Corvel::Navigation::Stack {

// The last-in-first-out stack of shown screens; each push wraps its screen in an item with a
// fresh key.
class ScreensStack {
 public:
  int Count() const { return static_cast<int>(_stack.size()); }
  // The top item, or nullptr when the stack is empty.
  const ScreensStackItem* Current() const { return _stack.empty() ? nullptr : &_stack.back(); }
  void Push(StackScreen* screen);
  // Throws std::logic_error when the stack is empty.
  StackScreen* Pop();
  // Every screen, top first; the stack is left empty.
  std::vector<StackScreen*> Reset();

 private:
  std::vector<ScreensStackItem> _stack;
};

}  // namespace Corvel::Navigation::Stack
