/*
 * Reads the PageSwiper on the holder every frame and draws a row of dots from its page count and
 * current page. The dots are rebuilt only when the count changes; otherwise they just swap
 * sprites. The ring is made along with the first row and then kept, being moved or hidden to suit
 * the marked page.
 */
#include "ui/level_grid/page_indicator.h"

#include <string>

#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "ui/level_grid/page_swiper.h"
#include "ui/ui_kit.h"

namespace UI::LevelGrid {

void PageIndicator::LateUpdate() {
  auto* swiper = _layout.holder ? _layout.holder->GetComponent<PageSwiper>() : nullptr;
  if (swiper == nullptr) return;
  // One page counts as zero dots, so MakeDots clears a row left from a larger count.
  int count = swiper->totalPages > 1 ? swiper->totalPages : 0;
  if (static_cast<int>(_dots.size()) != count) MakeDots(count);
  for (int i = 0; i < count; ++i) {
    _dots[i]->SetSprite(i + 1 == swiper->CurrentPage() ? _layout.currentDot : _layout.dot);
  }
  // MakeDots makes the ring, so there is none until the swiper has had two or more pages.
  if (_marker == nullptr) return;
  const bool marked = _markedPage >= 1 && _markedPage <= count;
  _marker->Owner().SetActive(marked);
  if (marked) _marker->GetRectTransform()->SetAnchoredPosition(_dots[_markedPage - 1]->GetRectTransform()->AnchoredPosition());
}

void PageIndicator::MakeDots(int count) {
  for (Kiln::Image* dot : _dots) Kiln::GameObject::Destroy(dot->Owner());
  _dots.clear();
  if (_marker == nullptr) {
    // Made first, so that it lies behind the dots.
    Kiln::GameObject& ring = Kit::AddElement(GetTransform(), "Marker", {_layout.markerSize, _layout.markerSize});
    _marker = &Kit::AddImage(ring, _layout.marker);
    _marker->raycastTarget = false;
  }
  float step = _layout.dotSize + _layout.spacing;
  // Centres the row on x = 0: with the default sizes the step is 36, so three dots lie at -36, 0
  // and 36.
  float first = -0.5f * step * static_cast<float>(count - 1);
  for (int i = 0; i < count; ++i) {
    Kiln::GameObject& dot = Kit::AddElement(GetTransform(), "Dot" + std::to_string(i), {_layout.dotSize, _layout.dotSize},
                                            {first + step * static_cast<float>(i), 0.0f});
    _dots.push_back(&Kit::AddImage(dot, _layout.dot));
    _dots.back()->raycastTarget = false;
  }
}

void PageIndicator::RemapReferences(const Kiln::CloneMap& map) {
  _layout.holder = map.Map(_layout.holder);
  for (Kiln::Image*& dot : _dots) dot = map.Map(dot);
  _marker = map.Map(_marker);
}

}  // namespace UI::LevelGrid
