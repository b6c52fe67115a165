#pragma once

#include "platform/di/container.h"
#include "platform/scene/transform.h"

namespace UI::Modals {

// Makes the modal queue navigator over the whole of `canvas` (its last child, so modals cover the
// rest of the interface) with the game's three modals, and publishes it in the scene's
// `container` under NavigatorsId::Modals.
void BuildModalsNavigator(Kiln::Transform& canvas, Kiln::Container& container);

}  // namespace UI::Modals
