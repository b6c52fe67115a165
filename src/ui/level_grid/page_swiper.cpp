/*
 * Turns a horizontal drag into page changes by moving the holder itself. OnDrag offsets it from
 * the resting position kept in _panelLocation, OnEndDrag picks the page and queues an animation,
 * and Update advances the queue and drops animations that have ended. Start has to run before the
 * first drag, as it records the resting position.
 */
#include "ui/level_grid/page_swiper.h"

#include <algorithm>
#include <cmath>

#include "platform/core/frame_loop.h"
#include "platform/render/screen.h"
#include "platform/scene/game_object.h"

namespace UI::LevelGrid {
namespace {

// Eases in and out: 0.25 gives 0.15625 and 0.5 gives 0.5. The clamp makes a t past 1 give the end
// value.
float SmoothStep(float t) {
  float s = std::clamp(t, 0.0f, 1.0f);
  return 3.0f * s * s - 2.0f * s * s * s;
}

}  // namespace

void PageSwiper::Start() { _panelLocation = GetTransform().LocalPosition(); }

void PageSwiper::OnDrag(const Kiln::PointerEventData& data) {
  float d = data.pressPosition.x - data.position.x;
  GetTransform().SetLocalPosition({_panelLocation.x - d, _panelLocation.y, _panelLocation.z});
}

void PageSwiper::OnEndDrag(const Kiln::PointerEventData& data) {
  float screenWidth = Kiln::Screen::Width();
  float p = (data.pressPosition.x - data.position.x) / screenWidth;
  Kiln::Vec3 from = GetTransform().LocalPosition();
  if (std::abs(p) < percentThreshold) {
    SmoothMove(from, _panelLocation, easing);
    return;
  }
  // Positive p is a drag to the left: pressed at 800 and released at 500 on a width of 1000, p is
  // 0.3, so the page goes up by one and the target moves 1000 to the left. Dragging outwards on
  // the first or last page leaves the target at rest.
  Kiln::Vec3 target = _panelLocation;
  if (p > 0.0f && _currentPage < totalPages) {
    _currentPage += 1;
    target.x -= screenWidth;
  } else if (p < 0.0f && _currentPage > 1) {
    _currentPage -= 1;
    target.x += screenWidth;
  }
  SmoothMove(from, target, easing);
  // Set at once rather than on landing, so the next drag is measured from the new page.
  _panelLocation = target;
}

void PageSwiper::SmoothMove(Kiln::Vec3 startPosition, Kiln::Vec3 endPosition, float seconds) {
  _animations.push_back({startPosition, endPosition, seconds});
}

void PageSwiper::Update() {
  float deltaTime = Kiln::FrameLoop::Current()->Time().deltaTime;
  // In the order they were started, so the one started last moves the holder last in a frame.
  std::erase_if(_animations, [&](Animation& animation) { return !Step(animation, deltaTime); });
}

bool PageSwiper::Step(Animation& animation, float deltaTime) {
  // A duration that is no positive number lands at once.
  animation.t = animation.seconds > 0.0f ? animation.t + deltaTime / animation.seconds : 2.0f;
  float s = SmoothStep(animation.t);
  GetTransform().SetLocalPosition(animation.start + (animation.end - animation.start) * s);
  return animation.t <= 1.0f;
}

}  // namespace UI::LevelGrid
