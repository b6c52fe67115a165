#pragma once

#include "platform/scene/game_object.h"

namespace UI::Widgets {

// Makes the settings widget under `parent` (an interface element or canvas of the scene): a round
// button with a gear drawn in the upper right corner. Its SettingsWidget is injected with the
// scene's other objects, so the modal navigator must be published in the scene's container.
Kiln::GameObject& BuildSettingsWidget(Kiln::Transform& parent);

}  // namespace UI::Widgets
