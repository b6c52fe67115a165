/*
 * Fixes the template-based instances manager to stack screens; construction, pooling and the
 * template search are all inherited.
 */
#pragma once

#include "navigation/base/base_screens_di_instances_manager.h"
#include "navigation/stack/stack_screen.h"

namespace Corvel::Navigation::Stack {

class StackScreensInstancesManager : public Base::BaseScreensDIInstancesManager<StackScreen> {
 public:
  using BaseScreensDIInstancesManager::BaseScreensDIInstancesManager;
};

}  // namespace Corvel::Navigation::Stack
