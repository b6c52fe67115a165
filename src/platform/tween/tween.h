#pragma once

#include <functional>
#include <memory>

#include "platform/async/task.h"
#include "platform/core/vector_math.h"
#include "platform/tween/ease.h"

namespace Kiln {

class CanvasGroup;
class Image;
class RectTransform;
class LifetimeToken;

namespace TweenDetail {
struct State;
}

// A handle on an animation of one value towards a target over a duration, advanced in the frame
// loop's Tweens phase by the scaled frame time (or the unscaled one after SetUnscaled). It starts
// from the value it finds in the first frame after it was made and lands exactly on the target.
// A tween whose target element is destroyed stops silently. Handles are cheap copies of the same
// tween; a default handle refers to none.
class Tween {
 public:
  Tween() = default;

  static Tween Fade(CanvasGroup& group, float to, float seconds);
  static Tween MoveAnchored(RectTransform& rect, Vec2 to, float seconds);
  static Tween MoveAnchoredY(RectTransform& rect, float to, float seconds);
  static Tween FillAmount(Image& image, float to, float seconds);
  // A value reached through `get` and `set`; with `lifetime`, it stops once that object is gone.
  static Tween Float(std::function<float()> get, std::function<void(float)> set, float to, float seconds,
                     const LifetimeToken* lifetime = nullptr);

  Tween& SetEase(Ease ease);
  Tween& SetUnscaled(bool unscaled = true);
  // Runs once, when the tween reaches its target (not when it is killed or its target is gone).
  Tween& OnComplete(std::function<void()> callback);

  // Stops the tween where it is; its completion callback does not run.
  void Kill();
  // Not finished, killed or stopped.
  bool IsActive() const;
  // Reached its target.
  bool IsComplete() const;
  // Completes when the tween ends in any way (reached, killed or its target gone).
  Task<void> Completion() const;

 private:
  explicit Tween(std::shared_ptr<TweenDetail::State> state) : _state(std::move(state)) {}
  static Tween Start(std::shared_ptr<TweenDetail::State> state);
  std::shared_ptr<TweenDetail::State> _state;
};

}  // namespace Kiln
