/*
 * Runs the entrance and exit of a modal as three parallel tweens: the wrapper's fade, the popup's
 * move and the popup's fade. The tweens are kept in _animation, so that starting either direction
 * first kills whatever the other left running. The base class's OnAppear or OnDisappear, which
 * receives the caller's callback, is called only when the popup's fade completes. Derived modals
 * that override Start or RemapReferences need to call these versions too, or the close button and
 * the frame stop working.
 */
#include "ui/modals/default_modal.h"

#include <stdexcept>
#include <string>

#include "navigation/queue/queue_navigator.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace UI::Modals {

using Kiln::Tween;

void DefaultModal::Start() {
  QueueScreen::Start();
  // Goes through the virtual handler, so a derived modal can change what closing does.
  _frame.closeButton->onClick.AddListener([this] { HandleCloseButtonClick(); });
}

void DefaultModal::HandleCloseButtonClick() {
  // Only a modal shown by a navigator has a queue to go back in.
  if (Navigator() == nullptr) throw std::logic_error(Owner().Name() + " was not shown by a navigator");
  Navigator()->Back();
}

void DefaultModal::OnAppear(std::function<void()> onComplete) {
  Kiln::Log::Info("Modal shown: " + Owner().Name());
  KillAnimation();
  // A pooled modal comes back with the wrapper switched off by its last OnDisappear, so clicks are
  // turned on again here.
  _frame.wrapper->interactable = true;
  _frame.wrapper->alpha = kHiddenAlpha;
  _animation.push_back(Tween::Fade(*_frame.wrapper, kShownAlpha, kWrapperFadeSeconds));
  PopupRect().SetAnchoredPosition({0.0f, kHiddenPopupY});
  _animation.push_back(Tween::MoveAnchoredY(PopupRect(), kShownPopupY, kPopupMoveSeconds));
  // The popup's fade is the longest tween (0.5 s against 0.4 and 0.3), so completion is tied to it
  // and comes after the other two are done.
  _animation.push_back(Tween::Fade(PopupGroup(), kShownAlpha, kPopupFadeSeconds).OnComplete([this, onComplete] {
    QueueScreen::OnAppear(onComplete);
  }));
}

void DefaultModal::OnDisappear(std::function<void()> onComplete) {
  KillAnimation();
  // A closing modal takes no more clicks: a second press would close the next modal in the queue.
  _frame.wrapper->interactable = false;
  // No starting values are set here, unlike in OnAppear: an exit begun halfway through the
  // entrance goes on from where the popup stands.
  _animation.push_back(Tween::Fade(*_frame.wrapper, kHiddenAlpha, kWrapperFadeSeconds));
  _animation.push_back(Tween::MoveAnchoredY(PopupRect(), kHiddenPopupY, kPopupMoveSeconds));
  _animation.push_back(Tween::Fade(PopupGroup(), kHiddenAlpha, kPopupFadeSeconds).OnComplete([this, onComplete] {
    QueueScreen::OnDisappear(onComplete);
  }));
}

void DefaultModal::KillAnimation() {
  for (Tween& tween : _animation) tween.Kill();
  _animation.clear();
}

Kiln::CanvasGroup& DefaultModal::PopupGroup() const {
  auto* group = _frame.popup->Owner().GetComponent<Kiln::CanvasGroup>();
  if (group == nullptr) throw std::logic_error("the popup of " + Owner().Name() + " has no alpha group");
  return *group;
}

Kiln::RectTransform& DefaultModal::PopupRect() const {
  auto* rect = _frame.popup->GetRectTransform();
  if (rect == nullptr) throw std::logic_error("the popup of " + Owner().Name() + " has no rectangle");
  return *rect;
}

void DefaultModal::RemapReferences(const Kiln::CloneMap& map) {
  QueueScreen::RemapReferences(map);
  _frame.wrapper = map.Map(_frame.wrapper);
  _frame.popup = map.Map(_frame.popup);
  _frame.closeButton = map.Map(_frame.closeButton);
}

}  // namespace UI::Modals
