/*
 * Turns press state and interactability into a tint on the target graphic, and accepted clicks
 * into listener calls. The tint is recomputed in every LateUpdate as well as on pointer events, so
 * a change to a public field or to a group above shows without any notification.
 */
#include "platform/ui/button.h"

#include "platform/scene/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace Kiln {

bool Button::IsInteractable() const {
  if (!interactable) return false;
  for (const GameObject* o = &Owner(); o != nullptr; o = o->Parent()) {
    const CanvasGroup* group = o->GetComponent<CanvasGroup>();
    if (group != nullptr && group->IsActiveAndEnabled() && !group->interactable) return false;
  }
  return true;
}

void Button::Awake() {
  if (targetGraphic == nullptr) targetGraphic = Owner().GetComponent<Graphic>();
  ApplyTint();
}

void Button::LateUpdate() { ApplyTint(); }

void Button::ApplyTint() {
  // The target field is public and may be reassigned at any time, so the lifetime watch is renewed
  // whenever the pointer differs.
  if (targetGraphic != _watchedTarget) {
    _watchedTarget = targetGraphic;
    _targetAlive = targetGraphic != nullptr ? targetGraphic->Lifetime().Watch() : std::weak_ptr<const void>();
  }
  // An expired watch means the graphic is gone; the pointer must be dropped before the calls below
  // dereference it.
  if (targetGraphic != nullptr && _targetAlive.expired()) {
    targetGraphic = nullptr;
    _watchedTarget = nullptr;
  }
  if (targetGraphic == nullptr) return;
  if (!IsInteractable()) {
    targetGraphic->SetStateTint(disabledColor);
  } else {
    targetGraphic->SetStateTint(_pressed ? pressedColor : kWhite);
  }
}

void Button::OnPointerDown(const PointerEventData&) {
  // A press begun while disabled is not recorded, so enabling the button mid-press does not show
  // the pressed colour.
  _pressed = IsInteractable();
  ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) { CancelPress(); }

void Button::CancelPress() {
  _pressed = false;
  ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  onClick.Invoke();
  AnyClick().Notify(*this);
}

Notifier<Button&>& Button::AnyClick() {
  static Notifier<Button&> notifier;
  return notifier;
}

void Button::RemapReferences(const CloneMap& map) {
  targetGraphic = map.Map(targetGraphic);
  onClick.RemapReferences(map);
}

}  // namespace Kiln
