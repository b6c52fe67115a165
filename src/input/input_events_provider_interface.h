#pragma once

#include <functional>

#include "input/input_pointer.h"

namespace App::Input {

using PointerEventHandler = std::function<void(const InputPointer&)>;

// A source of pointer events with one handler per kind; setting a handler replaces the previous one.
class IInputEventsProvider {
 public:
  virtual ~IInputEventsProvider() = default;
  virtual void SetPointerDownEventHandler(PointerEventHandler handler) = 0;
  virtual void SetPointerMoveEventHandler(PointerEventHandler handler) = 0;
  virtual void SetPointerUpEventHandler(PointerEventHandler handler) = 0;
};

}  // namespace App::Input
