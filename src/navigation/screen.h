#pragma once

#include <functional>

namespace Corvel::Navigation {

// A screen that a navigator shows and hides. Appearance and disappearance may take time (an
// animation); each reports its end through `onComplete`, which may be empty.
class IScreen {
 public:
  virtual ~IScreen() = default;
  virtual void OnAppear(std::function<void()> onComplete) = 0;
  virtual void OnDisappear(std::function<void()> onComplete) = 0;
};

}  // namespace Corvel::Navigation
