#pragma once

namespace Corvel::Navigation::Base {

// A pooled screen instance and whether a navigator holds it.
template <class TScreen>
struct ScreenInstancePoolItem {
  explicit ScreenInstancePoolItem(TScreen* instance) : Instance(instance) {}
  bool InUse = false;
  TScreen* Instance;
};

}  // namespace Corvel::Navigation::Base
