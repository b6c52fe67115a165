#pragma once

#include "navigation/base/base_screen.h"

namespace Corvel::Navigation::Stack {

class StackNavigator;

// A screen of the stack navigator.
class StackScreen : public Base::BaseScreen {
 public:
  // The navigator that shows this screen, or nullptr before it was first shown.
  StackNavigator* Navigator() const { return _navigator; }
  void SetNavigator(StackNavigator* navigator) { _navigator = navigator; }

 protected:
  StackNavigator* _navigator = nullptr;
};

}  // namespace Corvel::Navigation::Stack
