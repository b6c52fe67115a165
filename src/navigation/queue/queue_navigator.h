#pragma once

#include <memory>

#include "navigation/navigator.h"
#include "navigation/queue/queue_screen.h"
#include "navigation/queue/screens_queue.h"
#include "navigation/screens_instances_manager.h"
#include "platform/scene/transform.h"

namespace Corvel::Navigation::Queue {

// Shows one screen at a time, in the order they were asked for: the head of the queue is shown,
// every later screen waits with its object inactive. Closing the head starts its disappearance
// and the next screen's appearance together.
class QueueNavigator : public INavigator<QueueScreen> {
 public:
  using Type = ScreenType<QueueScreen>;
  using INavigator<QueueScreen>::NavigateTo;

  QueueNavigator(std::shared_ptr<IScreensInstancesManager<QueueScreen>> screensInstancesManager,
                 std::shared_ptr<Kiln::Transform> navigatorRoot);

  // The shown screen (the head), or nullptr.
  QueueScreen* Current() const override;

  // Adds a screen of type T; it is shown at once if the queue was empty, otherwise it waits.
  // Returns it at once either way, so that the caller can fill it in.
  template <class T>
  T* Enqueue() {
    return static_cast<T*>(Enqueue(Type::Of<T>()));
  }
  QueueScreen* Enqueue(const Type& type);

  // Closes the head and shows the next screen, if any. Throws std::logic_error on an empty queue.
  void Dequeue();

  QueueScreen* NavigateTo(const Type& type) override { return Enqueue(type); }
  void Back() override { Dequeue(); }

 private:
  static void Show(QueueScreen* screen);

  ScreensQueue _screensQueue;
  std::shared_ptr<IScreensInstancesManager<QueueScreen>> _screensInstancesManager;
  std::shared_ptr<Kiln::Transform> _navigatorRoot;
};

}  // namespace Corvel::Navigation::Queue
