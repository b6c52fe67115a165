#pragma once

#include <functional>
#include <vector>

#include "navigation/queue/queue_screen.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace UI::Modals {

// The base of the game's modal windows on the modal queue navigator: the shared entrance and exit
// animation and the close button, which closes the modal at the head of the queue.
class DefaultModal : public Corvel::Navigation::Queue::QueueScreen {
 public:
  static constexpr float kHiddenPopupY = -136.0f;
  static constexpr float kShownPopupY = 0.0f;
  static constexpr float kHiddenAlpha = 0.0f;
  static constexpr float kShownAlpha = 1.0f;
  static constexpr float kWrapperFadeSeconds = 0.3f;
  static constexpr float kPopupMoveSeconds = 0.4f;
  static constexpr float kPopupFadeSeconds = 0.5f;

  // The authored parts shared by every modal. The popup image's object also carries the popup's
  // own alpha group.
  struct Frame {
    Kiln::CanvasGroup* wrapper = nullptr;
    Kiln::Image* popup = nullptr;
    Kiln::Button* closeButton = nullptr;
  };

  void SetFrame(const Frame& frame) { _frame = frame; }
  const Frame& GetFrame() const { return _frame; }

  void Start() override;
  void OnAppear(std::function<void()> onComplete) override;
  void OnDisappear(std::function<void()> onComplete) override;
  void RemapReferences(const Kiln::CloneMap& map) override;

 protected:
  virtual void HandleCloseButtonClick();

 private:
  Kiln::CanvasGroup& PopupGroup() const;
  Kiln::RectTransform& PopupRect() const;
  // Stops the animation still running, so an exit started during the entrance does not fight it
  // (and the entrance's callback does not come after the modal has started to close).
  void KillAnimation();

  Frame _frame;
  std::vector<Kiln::Tween> _animation;
};

}  // namespace UI::Modals
