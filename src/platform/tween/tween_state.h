#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/async/completion_source.h"
#include "platform/scene/game_object.h"
#include "platform/tween/ease.h"

namespace Kiln::TweenDetail {

// One running animation: `apply(t)` writes the value at eased share t of the way, starting from
// what `capture()` read in its first frame.
struct State {
  std::function<void()> capture;
  std::function<void(float)> apply;
  // What the tween animates, if it watches it: it stops once that is gone (the token expired) or
  // its object is being destroyed.
  bool watchesLifetime = false;
  std::weak_ptr<const void> alive;
  const Component* component = nullptr;
  float duration = 0.0f;
  double elapsed = 0.0;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  uint64_t startFrame = 0;
  bool started = false;
  bool active = true;
  bool complete = false;
  std::function<void()> onComplete;
  CompletionSource<void> done;

  bool TargetGone() const {
    if (!watchesLifetime) return false;
    return alive.expired() || (component != nullptr && component->Owner().IsDestroyed());
  }
  // Ends the tween (completing its awaiters) without running the completion callback.
  void Stop() {
    if (!active) return;
    active = false;
    done.TrySetResult();
  }
};

}  // namespace Kiln::TweenDetail
