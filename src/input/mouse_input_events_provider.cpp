/*
 * Turns the polled button state into down, move and up events by remembering the previous frame.
 */
#include "input/mouse_input_events_provider.h"

namespace App::Input {

void MouseInputEventsProvider::Tick() {
  if (_input.GetMouseButton(0)) {
    const Kiln::Vec3 position = _input.MousePosition();
    if (!_isMouseButtonDown) {
      // Makes the first move's delta zero instead of a jump from the last press.
      _prevPosition = position;
      _isMouseButtonDown = true;
      HandlePointerDown(position, POINTER_ID);
    }
    HandlePointerMove(position, position - _prevPosition, POINTER_ID);
    _prevPosition = position;
  } else if (_isMouseButtonDown) {
    HandlePointerUp(_input.MousePosition(), POINTER_ID);
    _isMouseButtonDown = false;
  }
}

}  // namespace App::Input
