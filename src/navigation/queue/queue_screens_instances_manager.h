/*
 * Fixes the template-based instances manager to queue screens; construction, pooling and the
 * template search are all inherited.
 */
#pragma once

#include "navigation/base/base_screens_di_instances_manager.h"
#include "navigation/queue/queue_screen.h"

namespace Corvel::Navigation::Queue {

class QueueScreensInstancesManager : public Base::BaseScreensDIInstancesManager<QueueScreen> {
 public:
  using BaseScreensDIInstancesManager::BaseScreensDIInstancesManager;
};

}  // namespace Corvel::Navigation::Queue
