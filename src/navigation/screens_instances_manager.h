#pragma once

#include "navigation/screen_type.h"

namespace Corvel::Navigation {

// Makes and takes back the screen instances of a navigator. An instance handed out is a child of
// the navigator root and active; once released, the navigator never touches it again.
template <class TBaseScreen>
class IScreensInstancesManager {
 public:
  virtual ~IScreensInstancesManager() = default;

  template <class TScreen>
  TScreen* GetInstanceFor() {
    return static_cast<TScreen*>(GetInstanceFor(ScreenType<TBaseScreen>::template Of<TScreen>()));
  }
  virtual TBaseScreen* GetInstanceFor(const ScreenType<TBaseScreen>& type) = 0;
  virtual void ReleaseInstance(TBaseScreen* screen) = 0;
};

}  // namespace Corvel::Navigation
