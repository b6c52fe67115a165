#pragma once

#include "platform/core/notifier.h"
#include "platform/render/color.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_event.h"

namespace Kiln {

class Graphic;

// A clickable element. `onClick` runs when the pointer goes down and up on it without dragging,
// while it is interactable (and no canvas group above forbids it). While pressed its target
// graphic (by default the graphic on the same object) is tinted with `pressedColor`; while not
// interactable with `disabledColor`.
class Button : public ComponentOf<Button>, public IPointerDownHandler, public IPointerUpHandler,
               public IPointerClickHandler {
 public:
  UiEvent onClick;
  bool interactable = true;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Graphic* targetGraphic = nullptr;

  // Heard after every click of any button, once its own listeners have run (the interface's tap
  // sound listens here).
  static Subscription OnAnyClick(std::function<void(Button&)> listener) { return AnyClick().Subscribe(std::move(listener)); }

  // Interactable here and in every canvas group above.
  bool IsInteractable() const;
  bool IsPressed() const { return _pressed; }

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;
  // Clears the press when the event system cancels it (a drag began).
  void CancelPress();

  void Awake() override;
  void LateUpdate() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void ApplyTint();
  static Notifier<Button&>& AnyClick();
  bool _pressed = false;
  // The target may sit on another object that is destroyed before this button: it is watched from
  // the first time it is tinted.
  const Graphic* _watchedTarget = nullptr;
  std::weak_ptr<const void> _targetAlive;
};

}  // namespace Kiln
