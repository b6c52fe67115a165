#pragma once

#include "input/input_events_provider_interface.h"

namespace App::Input {

// Holds the three handlers and builds the pointers the concrete providers report; an event
// without a handler of its kind is dropped.
class BaseInputEventsProvider : public IInputEventsProvider {
 public:
  void SetPointerDownEventHandler(PointerEventHandler handler) override;
  void SetPointerMoveEventHandler(PointerEventHandler handler) override;
  void SetPointerUpEventHandler(PointerEventHandler handler) override;

 protected:
  void HandlePointerDown(Kiln::Vec3 position, int id);
  void HandlePointerMove(Kiln::Vec3 position, Kiln::Vec3 delta, int id);
  void HandlePointerUp(Kiln::Vec3 position, int id);

 private:
  PointerEventHandler _onPointerDown;
  PointerEventHandler _onPointerMove;
  PointerEventHandler _onPointerUp;
};

}  // namespace App::Input
