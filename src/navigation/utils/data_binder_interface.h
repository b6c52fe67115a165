#pragma once

namespace Corvel::Navigation::Utils {

// A binding from a value source to a screen, refreshed after every frame.
class IDataBinder {
 public:
  virtual ~IDataBinder() = default;
  virtual void UpdateBindingData() = 0;
};

}  // namespace Corvel::Navigation::Utils
