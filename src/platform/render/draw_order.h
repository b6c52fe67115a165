#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/vector_math.h"
#include "platform/render/renderer.h"

namespace Kiln {

// One renderer of a frame and where it is drawn: by sorting layer, then order, then creation.
struct DrawItem {
  int layer;
  int order;
  uint64_t creation;
  Renderer* renderer;
  std::optional<ScreenFootprint> footprint;  // nothing: it may draw anywhere
};

// Puts the renderers of a frame in drawing order, leaving out those whose footprint lies off
// the screen (0, 0, `screen`), and within one sorting layer and order draws renderers of one
// look together where that changes no pixel: a renderer moves up to the last one of its look when
// nothing drawn between them overlaps it (overlap is judged by cells of the screen, so it errs on
// the side of keeping the order).
class DrawOrder {
 public:
  // `items` is used up; the result is valid until the next call.
  const std::vector<Renderer*>& Arrange(std::vector<DrawItem>& items, Vec2 screen);

 private:
  static constexpr float kCellSize = 16.0f;

  // The last group of each look in the current layer and order.
  struct LookGroup {
    uint64_t look;
    int group;
  };
  // An item's place in the drawing order, and the item.
  struct SortKey {
    int layer;
    int order;
    uint64_t creation;
    uint32_t index;
  };
  // Every grid cell a footprint covers, clamped to the screen.
  struct CellRange {
    int x0, y0, x1, y1;
  };
  CellRange Cells(const Rect& bounds) const;
  bool Overlaps(const CellRange& cells, int afterGroup) const;
  void Mark(const CellRange& cells, int group);

  int _columns = 0;
  int _rows = 0;
  // The latest group drawn into each cell of the screen.
  std::vector<int> _latest;
  std::vector<LookGroup> _lookGroups;
  std::vector<SortKey> _sorted;
  std::vector<int> _groups;  // by place in `_sorted`
  std::vector<size_t> _groupStarts;  // where each group's renderers go in the draw list
  std::vector<Renderer*> _drawList;
};

}  // namespace Kiln
