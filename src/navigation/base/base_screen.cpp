/*
 * Default transitions finish inside the call itself, and the activity callbacks switch the flag
 * that LateUpdate checks before it refreshes the data binders.
 */
#include "navigation/base/base_screen.h"

namespace Corvel::Navigation::Base {

void BaseScreen::OnAppear(std::function<void()> onComplete) {
  // Calling an empty std::function would throw std::bad_function_call.
  if (onComplete) onComplete();
}

void BaseScreen::OnDisappear(std::function<void()> onComplete) {
  if (onComplete) onComplete();
}

void BaseScreen::OnBecameActive() { _isDataBindersEnabled = true; }

void BaseScreen::OnBecameInactive() { _isDataBindersEnabled = false; }

void BaseScreen::LateUpdate() {
  if (!_isDataBindersEnabled) return;
  // By index: a setter may bind further values.
  for (size_t i = 0; i < _dataBinders.size(); ++i) _dataBinders[i]->UpdateBindingData();
}

}  // namespace Corvel::Navigation::Base
