/*
 * Runs the queue of screens: Enqueue obtains a screen and shows it only when nothing was ahead of
 * it, and Dequeue removes the head and shows its successor. Completion callbacks pair a raw screen
 * pointer with a lifetime watch, because a transition can end after the screen was deleted.
 */
#include "navigation/queue/queue_navigator.h"

#include <stdexcept>

#include "platform/scene/game_object.h"

namespace Corvel::Navigation::Queue {

QueueNavigator::QueueNavigator(std::shared_ptr<IScreensInstancesManager<QueueScreen>> screensInstancesManager,
                               std::shared_ptr<Kiln::Transform> navigatorRoot)
    : _screensInstancesManager(std::move(screensInstancesManager)), _navigatorRoot(std::move(navigatorRoot)) {
  if (!_screensInstancesManager) throw std::invalid_argument("a queue navigator needs a screens instances manager");
}

QueueScreen* QueueNavigator::Current() const {
  const ScreensQueueItem* head = _screensQueue.Current();
  return head ? head->Screen : nullptr;
}

QueueScreen* QueueNavigator::Enqueue(const Type& type) {
  QueueScreen* screen = _screensInstancesManager->GetInstanceFor(type);
  screen->SetNavigator(this);
  screen->GetTransform().SetAsLastSibling();
  // Read before the new item goes in, since afterwards the queue has a head in either case.
  const bool hadHead = _screensQueue.Current() != nullptr;
  _screensQueue.Enqueue(screen);
  if (hadHead) {
    screen->Owner().SetActive(false);
  } else {
    Show(screen);
  }
  return screen;
}

void QueueNavigator::Dequeue() {
  // The screen leaves the queue before its disappearance starts, so Current() already gives the
  // next one.
  QueueScreen* screen = _screensQueue.Dequeue();
  screen->OnDisappear([this, screen, alive = screen->Lifetime().Watch()] {
    if (alive.expired()) return;
    screen->OnBecameInactive();
    _screensInstancesManager->ReleaseInstance(screen);
  });
  if (const ScreensQueueItem* head = _screensQueue.Current()) Show(head->Screen);
}

void QueueNavigator::Show(QueueScreen* screen) {
  screen->Owner().SetActive(true);
  screen->OnAppear([screen, alive = screen->Lifetime().Watch()] {
    if (!alive.expired()) screen->OnBecameActive();
  });
}

}  // namespace Corvel::Navigation::Queue
