#pragma once

#include "navigation/base/base_screen.h"

namespace Corvel::Navigation::Queue {

class QueueNavigator;

// A screen of the queue navigator.
class QueueScreen : public Base::BaseScreen {
 public:
  // The navigator that shows this screen, or nullptr before it was first enqueued.
  QueueNavigator* Navigator() const { return _navigator; }
  void SetNavigator(QueueNavigator* navigator) { _navigator = navigator; }

 protected:
  QueueNavigator* _navigator = nullptr;
};

}  // namespace Corvel::Navigation::Queue
