/*
 * Each factory turns its target into two closures on a shared State, one that reads the start
 * value and one that writes a blended value, and hands the State to the current TweenRunner, which
 * calls them frame by frame. Handles point to that same State, so settings changed after the start
 * still apply from the next step. On a default handle the setters and Kill do nothing.
 */
#include "platform/tween/tween.h"

#include "platform/tween/tween_runner.h"
#include "platform/tween/tween_state.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Kiln {
namespace {

using TweenDetail::State;

// Without a lifetime nothing is watched, so whatever the closures use must outlive the tween.
std::shared_ptr<State> MakeState(float seconds, const Component* component, const LifetimeToken* lifetime) {
  auto state = std::make_shared<State>();
  state->duration = seconds;
  state->component = component;
  if (lifetime != nullptr) {
    state->watchesLifetime = true;
    state->alive = lifetime->Watch();
  }
  return state;
}

}  // namespace

// The runner holds its own reference, so the tween goes on when the caller drops the handle.
// Throws if no runner exists.
Tween Tween::Start(std::shared_ptr<State> state) {
  TweenRunner::Current().Add(state);
  return Tween(std::move(state));
}

Tween Tween::Fade(CanvasGroup& group, float to, float seconds) {
  auto state = MakeState(seconds, &group, &group.Lifetime());
  // The start value sits in a shared cell because `capture` writes it and `apply`, a separate
  // closure, reads it.
  auto from = std::make_shared<float>();
  // A raw pointer is enough: the runner checks TargetGone before it calls the closures in a step.
  CanvasGroup* target = &group;
  state->capture = [target, from] { *from = target->alpha; };
  state->apply = [target, from, to](float t) { target->alpha = Lerp(*from, to, t); };
  return Start(std::move(state));
}

Tween Tween::MoveAnchored(RectTransform& rect, Vec2 to, float seconds) {
  auto state = MakeState(seconds, &rect, &rect.Lifetime());
  auto from = std::make_shared<Vec2>();
  RectTransform* target = &rect;
  state->capture = [target, from] { *from = target->AnchoredPosition(); };
  state->apply = [target, from, to](float t) { target->SetAnchoredPosition(Vec2::Lerp(*from, to, t)); };
  return Start(std::move(state));
}

Tween Tween::MoveAnchoredY(RectTransform& rect, float to, float seconds) {
  auto state = MakeState(seconds, &rect, &rect.Lifetime());
  auto from = std::make_shared<float>();
  RectTransform* target = &rect;
  state->capture = [target, from] { *from = target->AnchoredPosition().y; };
  state->apply = [target, from, to](float t) {
    // x is read afresh in each step, so other code can move the element sideways meanwhile.
    target->SetAnchoredPosition({target->AnchoredPosition().x, Lerp(*from, to, t)});
  };
  return Start(std::move(state));
}

Tween Tween::FillAmount(Image& image, float to, float seconds) {
  auto state = MakeState(seconds, &image, &image.Lifetime());
  auto from = std::make_shared<float>();
  Image* target = &image;
  state->capture = [target, from] { *from = target->FillAmount(); };
  state->apply = [target, from, to](float t) { target->SetFillAmount(Lerp(*from, to, t)); };
  return Start(std::move(state));
}

Tween Tween::Float(std::function<float()> get, std::function<void(float)> set, float to, float seconds,
                   const LifetimeToken* lifetime) {
  // With no component to ask, only the expiry of the lifetime token stops this tween, not a
  // pending destruction of its object.
  auto state = MakeState(seconds, nullptr, lifetime);
  auto from = std::make_shared<float>();
  state->capture = [get = std::move(get), from] { *from = get(); };
  state->apply = [set = std::move(set), from, to](float t) { set(Lerp(*from, to, t)); };
  return Start(std::move(state));
}

Tween& Tween::SetEase(Ease ease) {
  if (_state) _state->ease = ease;
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (_state) _state->unscaled = unscaled;
  return *this;
}

// Replaces an earlier callback. One set after the tween has ended never runs.
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (_state) _state->onComplete = std::move(callback);
  return *this;
}

// Awaiters are completed at once, while the runner drops the state at the end of its next step.
// Killing an ended tween has no effect.
void Tween::Kill() {
  if (_state) _state->Stop();
}

bool Tween::IsActive() const { return _state && _state->active; }

bool Tween::IsComplete() const { return _state && _state->complete; }

// A default handle gives a finished task, so awaiting it does not hang.
Task<void> Tween::Completion() const { return _state ? _state->done.GetTask() : CompletedTask(); }

}  // namespace Kiln
