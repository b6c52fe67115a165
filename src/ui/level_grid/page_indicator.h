#pragma once

#include <vector>

#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"

namespace UI::LevelGrid {

class PageSwiper;

// A row of dots under the level grid, one per page, the current page's dot lit; a ring behind one
// dot marks a page (the page of the next level to play). It follows the PageSwiper on the
// holder; with a single page it shows nothing.
class PageIndicator : public Kiln::ComponentOf<PageIndicator> {
 public:
  struct Layout {
    Kiln::GameObject* holder = nullptr;
    Kiln::Sprite dot;
    Kiln::Sprite currentDot;
    Kiln::Sprite marker;
    float dotSize = 20.0f;
    float markerSize = 34.0f;
    float spacing = 16.0f;
  };

  PageIndicator() = default;
  explicit PageIndicator(Layout layout) : _layout(std::move(layout)) {}
  const std::vector<Kiln::Image*>& Dots() const { return _dots; }
  // Pages count from 1; 0 marks none.
  void SetMarkedPage(int page) { _markedPage = page; }
  int MarkedPage() const { return _markedPage; }
  // The ring, while a page is marked and the dots are shown.
  const Kiln::Image* Marker() const { return _marker; }

  void LateUpdate() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

 private:
  void MakeDots(int count);

  Layout _layout;
  std::vector<Kiln::Image*> _dots;
  Kiln::Image* _marker = nullptr;
  int _markedPage = 0;
};

}  // namespace UI::LevelGrid
