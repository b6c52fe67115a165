#pragma once

#include "input/base_input_events_provider.h"
#include "platform/di/lifecycle_hooks.h"
#include "platform/input/input.h"

namespace App::Input {

// Reports the primary mouse button as pointer POINTER_ID: a press gives a down event and, in
// every held frame including the first, a move event with the movement since the last one.
class MouseInputEventsProvider : public BaseInputEventsProvider, public Kiln::ITickable {
 public:
  static constexpr int POINTER_ID = 0;

  explicit MouseInputEventsProvider(const Kiln::Input& input) : _input(input) {}

  void Tick() override;

 private:
  const Kiln::Input& _input;
  bool _isMouseButtonDown = false;
  Kiln::Vec3 _prevPosition;
};

}  // namespace App::Input
