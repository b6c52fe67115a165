#pragma once

#include <deque>

#include "navigation/queue/screens_queue_item.h"

namespace Corvel::Navigation::Queue {

// The first-in-first-out queue of requested screens; each request wraps its screen in an item
// with a fresh key.
class ScreensQueue {
 public:
  int Count() const { return static_cast<int>(_queue.size()); }
  // The head item, or nullptr when the queue is empty.
  const ScreensQueueItem* Current() const { return _queue.empty() ? nullptr : &_queue.front(); }
  void Enqueue(QueueScreen* screen);
  // Throws std::logic_error when the queue is empty.
  QueueScreen* Dequeue();

 private:
  std::deque<ScreensQueueItem> _queue;
};

}  // namespace Corvel::Navigation::Queue
