#include "platform/tween/tween_runner.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/tween/tween_state.h"

namespace Kiln {
namespace {
// Completion is exact: frame times summed in floating point may fall a hair short of the duration.
constexpr double kTimeSlack = 1e-6;
}  // namespace

TweenRunner::TweenRunner(FrameLoop& loop) : _loop(loop) {
  _hook = _loop.AddHook(FrameHooks::kTweens, [this] { Step(); });
}

TweenRunner::~TweenRunner() {
  _loop.RemoveHook(_hook);
  KillAll();
}

TweenRunner& TweenRunner::Current() {
  if (!CurrentInstance<TweenRunner>::Get()) throw std::logic_error("no tween runner is running");
  return *CurrentInstance<TweenRunner>::Get();
}

bool TweenRunner::HasCurrent() { return CurrentInstance<TweenRunner>::Get() != nullptr; }

void TweenRunner::Add(std::shared_ptr<TweenDetail::State> tween) {
  tween->startFrame = _loop.Time().frameCount;
  _tweens.push_back(std::move(tween));
}

void TweenRunner::KillAll() {
  auto tweens = std::move(_tweens);
  _tweens.clear();
  for (auto& tween : tweens) tween->Stop();
}

void TweenRunner::Step() {
  const FrameTime& time = _loop.Time();
  // Tweens started by callbacks during this step wait for the next frame.
  std::vector<std::shared_ptr<TweenDetail::State>> running = _tweens;
  for (auto& tween : running) {
    if (!tween->active || tween->startFrame == time.frameCount) continue;
    if (tween->TargetGone()) {
      tween->Stop();
      continue;
    }
    if (!tween->started) {
      tween->started = true;
      tween->capture();
    }
    tween->elapsed += tween->unscaled ? time.unscaledDeltaTime : time.deltaTime;
    // A duration that is no number (or none) ends at once.
    bool finished = !(tween->duration > 0.0f) || tween->elapsed + kTimeSlack >= tween->duration;
    float share = finished ? 1.0f : static_cast<float>(tween->elapsed / tween->duration);
    tween->apply(Evaluate(tween->ease, share));
    if (!finished) continue;
    tween->complete = true;
    tween->active = false;
    if (tween->onComplete) {
      try {
        tween->onComplete();
      } catch (...) {
        Log::Unhandled(std::current_exception());
      }
    }
    tween->done.TrySetResult();
  }
  std::erase_if(_tweens, [](const std::shared_ptr<TweenDetail::State>& t) { return !t->active; });
}

}  // namespace Kiln
