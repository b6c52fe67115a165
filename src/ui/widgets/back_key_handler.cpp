/*
 * Listens for key presses from Start to OnDestroy and passes the back key to the current modal's
 * close button or, with nothing shown, to onBack.
 */
#include "ui/widgets/back_key_handler.h"

#include <SDL_keycode.h>

#include "platform/di/container.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "ui/modals/default_modal.h"
#include "ui/navigators_id.h"

namespace UI::Widgets {

bool BackKeyHandler::IsBackKey(int keyCode) { return keyCode == SDLK_ESCAPE || keyCode == SDLK_AC_BACK; }

void BackKeyHandler::Construct(Kiln::Container& container) {
  _navigator = container.Resolve<Corvel::Navigation::Queue::QueueNavigator>(UI::NavigatorsId::Modals);
}

void BackKeyHandler::Start() {
  _keySubscription = Kiln::Input::Current().OnKeyPressed([this](int keyCode) {
    // The subscription outlasts a disabling of the component, so the state is checked at each
    // press.
    if (IsBackKey(keyCode) && IsActiveAndEnabled()) HandleBackKey();
  });
}

// The listener captures this and must not outlive the component.
void BackKeyHandler::OnDestroy() { _keySubscription.Reset(); }

void BackKeyHandler::HandleBackKey() {
  if (auto* modal = dynamic_cast<Modals::DefaultModal*>(_navigator->Current())) {
    Kiln::Button* close = modal->GetFrame().closeButton;
    // A modal already on its way out takes no more presses, from the key either.
    if (close != nullptr && close->IsInteractable()) close->onClick.Invoke();
    return;
  }
  // Something shown that is not a DefaultModal fails the cast but is not null, so the key then
  // does nothing.
  if (_navigator->Current() == nullptr) onBack.Invoke();
}

}  // namespace UI::Widgets
