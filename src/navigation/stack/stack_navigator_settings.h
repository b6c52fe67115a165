/*
 * Carries the screen templates from the installer to the instances manager.
 */
#pragma once

#include "navigation/base/screen_template_list.h"

namespace Corvel::Navigation::Stack {

struct StackNavigatorSettings {
  Base::ScreenTemplateList ScreenTemplates;
};

}  // namespace Corvel::Navigation::Stack
