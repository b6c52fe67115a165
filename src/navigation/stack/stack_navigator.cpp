/*
 * Drives the stack of screens and their transitions. Push and ReplaceWith stack a new instance and
 * start its appearance; Pop and ReplaceWith take the top off first and release it when its
 * disappearance ends. The stack changes at once while the activity callbacks wait for the
 * transition, so Current() can return a screen that is not active yet.
 */
#include "navigation/stack/stack_navigator.h"

#include <stdexcept>

namespace Corvel::Navigation::Stack {

StackNavigator::StackNavigator(std::shared_ptr<IScreensInstancesManager<StackScreen>> screensInstancesManager,
                               std::shared_ptr<Kiln::Transform> navigatorRoot)
    : _screensInstancesManager(std::move(screensInstancesManager)), _navigatorRoot(std::move(navigatorRoot)) {
  if (!_screensInstancesManager) throw std::invalid_argument("a stack navigator needs a screens instances manager");
}

StackScreen* StackNavigator::Current() const {
  const ScreensStackItem* top = _screensStack.Current();
  return top ? top->Screen : nullptr;
}

void StackNavigator::AddScreenToStack(StackScreen* screen) {
  screen->SetNavigator(this);
  // Counted before the push, so with two screens stacked the new one gets index 2.
  screen->GetTransform().SetSiblingIndex(_screensStack.Count());
  _screensStack.Push(screen);
}

StackScreen* StackNavigator::Push(const Type& type) {
  StackScreen* screen = _screensInstancesManager->GetInstanceFor(type);
  // Taken before the new screen is stacked, as Current() would then return the new one.
  StackScreen* previous = Current();
  AddScreenToStack(screen);
  auto previousAlive = previous ? previous->Lifetime().Watch() : std::weak_ptr<const void>();
  screen->OnAppear([previous, previousAlive, screen, alive = screen->Lifetime().Watch()] {
    if (previous && !previousAlive.expired()) previous->OnBecameInactive();
    if (!alive.expired()) screen->OnBecameActive();
  });
  return screen;
}

void StackNavigator::Pop() {
  StackScreen* screen = _screensStack.Pop();
  screen->OnDisappear([this, screen, alive = screen->Lifetime().Watch()] {
    // A popped screen deleted meanwhile needs nothing more, but the one below still takes over.
    if (!alive.expired()) {
      screen->OnBecameInactive();
      _screensInstancesManager->ReleaseInstance(screen);
    }
    // Whatever is on top when the disappearance ends, not when it began.
    if (StackScreen* top = Current()) top->OnBecameActive();
  });
}

StackScreen* StackNavigator::ReplaceWith(const Type& type) {
  // Popped first, so an empty stack throws before any instance is made.
  StackScreen* replaced = _screensStack.Pop();
  // Unlike in Pop, the screen below stays inactive, because the new one covers it.
  replaced->OnDisappear([this, replaced, alive = replaced->Lifetime().Watch()] {
    if (alive.expired()) return;
    replaced->OnBecameInactive();
    _screensInstancesManager->ReleaseInstance(replaced);
  });
  // When OnDisappear completes at once, the replaced screen is already released here, so a
  // poolable one of the same type can be handed out again.
  StackScreen* screen = _screensInstancesManager->GetInstanceFor(type);
  AddScreenToStack(screen);
  screen->OnAppear([screen, alive = screen->Lifetime().Watch()] {
    if (!alive.expired()) screen->OnBecameActive();
  });
  return screen;
}

StackScreen* StackNavigator::ResetTo(const Type& type) {
  // Reset empties the stack before the loop body runs, so the Push below normally finds no
  // previous screen.
  for (StackScreen* screen : _screensStack.Reset()) {
    screen->OnBecameInactive();
    _screensInstancesManager->ReleaseInstance(screen);
  }
  return Push(type);
}

}  // namespace Corvel::Navigation::Stack
