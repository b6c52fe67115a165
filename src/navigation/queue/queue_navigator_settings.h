/*
 * Carries the screen templates from the installer to the instances manager.
 */
#pragma once

#include "navigation/base/screen_template_list.h"

namespace Corvel::Navigation::Queue {

struct QueueNavigatorSettings {
  Base::ScreenTemplateList ScreenTemplates;
};

}  // namespace Corvel::Navigation::Queue
