#pragma once

#include "input/pointer_listener.h"

namespace App::Input {

// Fans the provider's pointer events out to listeners. Adding appends (a listener added twice is
// called twice); removing takes out the last occurrence of that listener and ignores one that
// is not there.
class IInputService {
 public:
  virtual ~IInputService() = default;
  virtual void AddPointerDownListener(PointerListenerPtr listener) = 0;
  virtual void RemovePointerDownListener(const PointerListenerPtr& listener) = 0;
  virtual void AddPointerMoveListener(PointerListenerPtr listener) = 0;
  virtual void RemovePointerMoveListener(const PointerListenerPtr& listener) = 0;
  virtual void AddPointerUpListener(PointerListenerPtr listener) = 0;
  virtual void RemovePointerUpListener(const PointerListenerPtr& listener) = 0;
};

}  // namespace App::Input
