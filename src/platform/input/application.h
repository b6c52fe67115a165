#pragma once

#include <cstdint>
#include <functional>

namespace Kiln {

// Process-wide application state that the platform reports: whether the window has the focus.
// Listeners are called synchronously on the main thread when it changes.
class Application {
 public:
  using ListenerId = uint64_t;

  static bool IsFocused();
  // Called by the input pump (or a test); listeners run only on a change.
  static void SetFocused(bool focused);

  static ListenerId AddFocusListener(std::function<void(bool focused)> listener);
  // Removing a listener that is gone does nothing.
  static void RemoveFocusListener(ListenerId id);
};

}  // namespace Kiln
