/*
 * Wraps raw pointer data in an InputPointer and passes it synchronously to the stored handler of
 * its kind.
 */
#include "input/base_input_events_provider.h"

#include <utility>

namespace App::Input {

// Passing an empty handler switches this kind of event off.
void BaseInputEventsProvider::SetPointerDownEventHandler(PointerEventHandler handler) {
  _onPointerDown = std::move(handler);
}

void BaseInputEventsProvider::SetPointerMoveEventHandler(PointerEventHandler handler) {
  _onPointerMove = std::move(handler);
}

void BaseInputEventsProvider::SetPointerUpEventHandler(PointerEventHandler handler) {
  _onPointerUp = std::move(handler);
}

void BaseInputEventsProvider::HandlePointerDown(Kiln::Vec3 position, int id) {
  // Calling an empty std::function throws, hence the check; the empty delta marks an event without
  // movement.
  if (_onPointerDown) _onPointerDown(InputPointer(position, {}, id));
}

void BaseInputEventsProvider::HandlePointerMove(Kiln::Vec3 position, Kiln::Vec3 delta, int id) {
  if (_onPointerMove) _onPointerMove(InputPointer(position, delta, id));
}

void BaseInputEventsProvider::HandlePointerUp(Kiln::Vec3 position, int id) {
  if (_onPointerUp) _onPointerUp(InputPointer(position, {}, id));
}

}  // namespace App::Input
