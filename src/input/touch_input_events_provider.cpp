/*
 * Translates the touches polled in each tick into pointer events and keeps no state between ticks.
 */
#include "input/touch_input_events_provider.h"

namespace App::Input {

using Kiln::TouchPhase;
using Kiln::Vec3;

void TouchInputEventsProvider::Tick() {
  const int count = _input.TouchCount();
  for (int i = 0; i < count; ++i) {
    const Kiln::Touch& touch = _input.GetTouch(i);
    const Vec3 position(touch.position, 0.0f);
    switch (touch.phase) {
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        // The finger id, not the loop index, identifies the pointer, because an index may belong
        // to another finger in the next frame.
        HandlePointerMove(position, Vec3(touch.deltaPosition, 0.0f), touch.fingerId);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        HandlePointerUp(position, touch.fingerId);
        break;
      case TouchPhase::Began:
        HandlePointerDown(position, touch.fingerId);
        break;
    }
  }
}

}  // namespace App::Input
