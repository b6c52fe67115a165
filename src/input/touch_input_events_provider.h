#pragma once

#include "input/base_input_events_provider.h"
#include "platform/di/lifecycle_hooks.h"
#include "platform/input/input.h"

namespace App::Input {

// Reports the engine's touches every frame: a down event for a finger that began, a move event
// for one that moved or stayed still (zero delta), an up event for one that ended or was cancelled.
class TouchInputEventsProvider : public BaseInputEventsProvider, public Kiln::ITickable {
 public:
  explicit TouchInputEventsProvider(const Kiln::Input& input) : _input(input) {}

  void Tick() override;

 private:
  const Kiln::Input& _input;
};

}  // namespace App::Input
