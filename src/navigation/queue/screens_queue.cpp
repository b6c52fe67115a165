/*
 * Appends at the back and removes at the front, so A then B leave as A, B.
 */
#include "navigation/queue/screens_queue.h"

#include <stdexcept>

#include "navigation/utils/uuid.h"

namespace Corvel::Navigation::Queue {

void ScreensQueue::Enqueue(QueueScreen* screen) { _queue.push_back(ScreensQueueItem{Utils::NewUuid(), screen}); }

QueueScreen* ScreensQueue::Dequeue() {
  // Calling front() on an empty deque is undefined.
  if (_queue.empty()) throw std::logic_error("the screens queue is empty");
  QueueScreen* screen = _queue.front().Screen;
  _queue.pop_front();
  return screen;
}

}  // namespace Corvel::Navigation::Queue
