#pragma once

#include <memory>
#include <vector>

#include "platform/scene/game_object.h"

namespace Corvel::Navigation::Base {

// The templates a navigator's screens are made from, in the order they are searched.
using ScreenTemplateList = std::vector<std::shared_ptr<const Kiln::GameObject>>;

}  // namespace Corvel::Navigation::Base
