#pragma once

#include "navigation/screen_type.h"

namespace Corvel::Navigation {

// Moves the user between screens derived from TBaseScreen.
template <class TBaseScreen>
class INavigator {
 public:
  virtual ~INavigator() = default;

  // The active screen, or nullptr.
  virtual TBaseScreen* Current() const = 0;

  // Shows a new screen of type TScreen and returns it (its appearance may still be running).
  template <class TScreen>
  TScreen* NavigateTo() {
    return static_cast<TScreen*>(NavigateTo(ScreenType<TBaseScreen>::template Of<TScreen>()));
  }
  virtual TBaseScreen* NavigateTo(const ScreenType<TBaseScreen>& type) = 0;

  // Leaves the active screen.
  virtual void Back() = 0;
};

}  // namespace Corvel::Navigation
