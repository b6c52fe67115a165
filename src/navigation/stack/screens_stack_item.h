/*
 * Pairs a stacked screen with the key of its push.
 */
#pragma once

#include <string>

namespace Corvel::Navigation::Stack {

class StackScreen;

struct ScreensStackItem {
  std::string Key;
  StackScreen* Screen;
};

}  // namespace Corvel::Navigation::Stack
