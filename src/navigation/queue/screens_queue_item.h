/*
 * Pairs a queued screen with the key of its request.
 */
#pragma once

#include <string>

namespace Corvel::Navigation::Queue {

class QueueScreen;

struct ScreensQueueItem {
  std::string Key;
  QueueScreen* Screen;
};

}  // namespace Corvel::Navigation::Queue
