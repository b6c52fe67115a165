#pragma once

#include <memory>
#include <vector>

#include "platform/core/current_instance.h"
#include "platform/core/frame_loop.h"

namespace Kiln {

namespace TweenDetail {
struct State;
}

// Advances the running tweens once per frame in the Tweens phase, in the order they were started.
// Tweens started in a frame first move in the next one.
class TweenRunner {
 public:
  explicit TweenRunner(FrameLoop& loop);
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  static TweenRunner& Current();
  static bool HasCurrent();

  void Add(std::shared_ptr<TweenDetail::State> tween);
  std::size_t RunningCount() const { return _tweens.size(); }
  // Kills every running tween (their completions finish).
  void KillAll();

 private:
  void Step();

  FrameLoop& _loop;
  std::vector<std::shared_ptr<TweenDetail::State>> _tweens;
  FrameLoop::HookId _hook = 0;
  CurrentInstance<TweenRunner> _current{*this};
};

}  // namespace Kiln
