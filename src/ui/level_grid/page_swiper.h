#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/vector_math.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"

namespace UI::LevelGrid {

// Swipes the pages of the level grid: the object it is on (the holder of the pages) follows a
// horizontal drag one to one; at the end of the drag it settles on the next or previous page when
// the drag covered at least `percentThreshold` of the screen's width, and back on the current page
// otherwise. Pages are counted from 1.
class PageSwiper : public Kiln::ComponentOf<PageSwiper>, public Kiln::IDragHandler, public Kiln::IEndDragHandler {
 public:
  static constexpr float kDefaultPercentThreshold = 0.2f;
  static constexpr float kDefaultEasing = 0.5f;

  float percentThreshold = kDefaultPercentThreshold;
  // How long the settling animation takes, in seconds.
  float easing = kDefaultEasing;
  int32_t totalPages = 1;

  int32_t CurrentPage() const { return _currentPage; }
  // The holder's resting local position on the current page.
  Kiln::Vec3 PanelLocation() const { return _panelLocation; }
  // Settling animations still running.
  std::size_t RunningAnimations() const { return _animations.size(); }

  void Start() override;
  void Update() override;
  void OnDrag(const Kiln::PointerEventData& data) override;
  void OnEndDrag(const Kiln::PointerEventData& data) override;

  // Moves the holder from `startPosition` to `endPosition` over `seconds`, eased in and out, one
  // step a frame; the last step lands exactly on `endPosition`. Animations started while others
  // run go alongside them, each moving the holder every frame until it ends.
  void SmoothMove(Kiln::Vec3 startPosition, Kiln::Vec3 endPosition, float seconds);

 private:
  struct Animation {
    Kiln::Vec3 start;
    Kiln::Vec3 end;
    float seconds;
    float t = 0.0f;
  };
  // One frame of `animation`; false once it has landed.
  bool Step(Animation& animation, float deltaTime);

  Kiln::Vec3 _panelLocation;
  int32_t _currentPage = 1;
  std::vector<Animation> _animations;
};

}  // namespace UI::LevelGrid
