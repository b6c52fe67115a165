/*
 * Keeps the top at the back of the vector, so Push and Pop work at the end and Reset walks
 * backwards: A, B, C pushed in turn come back as C, B, A.
 */
#include "navigation/stack/screens_stack.h"

#include <stdexcept>

#include "navigation/utils/uuid.h"

namespace Corvel::Navigation::Stack {

void ScreensStack::Push(StackScreen* screen) { _stack.push_back(ScreensStackItem{Utils::NewUuid(), screen}); }

StackScreen* ScreensStack::Pop() {
  if (_stack.empty()) throw std::logic_error("the screens stack is empty");
  StackScreen* screen = _stack.back().Screen;
  _stack.pop_back();
  return screen;
}

std::vector<StackScreen*> ScreensStack::Reset() {
  std::vector<StackScreen*> screens;
  screens.reserve(_stack.size());
  for (auto it = _stack.rbegin(); it != _stack.rend(); ++it) screens.push_back(it->Screen);
  _stack = {};
  return screens;
}

}  // namespace Corvel::Navigation::Stack
