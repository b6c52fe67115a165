#pragma once

#include <vector>

#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"

namespace UI::LevelGrid {

class PageSwiper;

// A row of dots under the level grid, one per page, the current page's dot lit. It follows the
// PageSwiper on the holder; with a single page it shows nothing.
class PageIndicator : public Kiln::ComponentOf<PageIndicator> {
 public:
  struct Layout {
    Kiln::GameObject* holder = nullptr;
    Kiln::Sprite dot;
    Kiln::Sprite currentDot;
    float dotSize = 20.0f;
    float spacing = 16.0f;
  };

  PageIndicator() = default;
  explicit PageIndicator(Layout layout) : _layout(std::move(layout)) {}
  const std::vector<Kiln::Image*>& Dots() const { return _dots; }

  void LateUpdate() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

 private:
  void MakeDots(int count);

  Layout _layout;
  std::vector<Kiln::Image*> _dots;
};

}  // namespace UI::LevelGrid
