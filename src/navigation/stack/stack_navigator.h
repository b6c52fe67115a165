#pragma once

#include <memory>

#include "navigation/navigator.h"
#include "navigation/screens_instances_manager.h"
#include "navigation/stack/screens_stack.h"
#include "navigation/stack/stack_screen.h"
#include "platform/scene/transform.h"

namespace Corvel::Navigation::Stack {

// Layers screens: the top one is active, the ones below stay visible under it but inactive.
// Transitions may overlap; each completion acts on the screens it was started with, and skips a
// screen whose object has been deleted in the meantime.
class StackNavigator : public INavigator<StackScreen> {
 public:
  using Type = ScreenType<StackScreen>;
  using INavigator<StackScreen>::NavigateTo;

  StackNavigator(std::shared_ptr<IScreensInstancesManager<StackScreen>> screensInstancesManager,
                 std::shared_ptr<Kiln::Transform> navigatorRoot);

  StackScreen* Current() const override;

  // Shows a new screen over the current one; the one below becomes inactive once the new one
  // has appeared. Returns the new screen at once.
  template <class T>
  T* Push() {
    return static_cast<T*>(Push(Type::Of<T>()));
  }
  StackScreen* Push(const Type& type);

  // Closes the top screen; once it has disappeared, the screen then on top becomes active.
  // Throws std::logic_error on an empty stack.
  void Pop();

  // Closes the top screen and shows a new one in its place, both at once.
  template <class T>
  T* ReplaceWith() {
    return static_cast<T*>(ReplaceWith(Type::Of<T>()));
  }
  StackScreen* ReplaceWith(const Type& type);

  // Releases every screen at once, without disappearance, and shows a new one alone.
  template <class T>
  T* ResetTo() {
    return static_cast<T*>(ResetTo(Type::Of<T>()));
  }
  StackScreen* ResetTo(const Type& type);

  StackScreen* NavigateTo(const Type& type) override { return Push(type); }
  void Back() override { Pop(); }

 private:
  void AddScreenToStack(StackScreen* screen);

  ScreensStack _screensStack;
  std::shared_ptr<IScreensInstancesManager<StackScreen>> _screensInstancesManager;
  std::shared_ptr<Kiln::Transform> _navigatorRoot;
};

}  // namespace Corvel::Navigation::Stack
