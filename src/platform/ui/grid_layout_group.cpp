/*
 * Arranges active child elements in a grid, overwriting their anchors, size and position on each
 * run. LayoutNow gathers the cells, picks a column count, aligns the whole block inside the
 * padding and derives each cell's place from its index.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace Kiln {

void GridLayoutGroup::LayoutNow() {
  RectTransform* own = Owner().GetComponent<RectTransform>();
  if (own == nullptr) return;
  std::vector<RectTransform*> cells;
  for (const auto& child : Owner().Children()) {
    if (!child->ActiveSelf() || child->IsDestroyed()) continue;
    if (RectTransform* rect = child->GetComponent<RectTransform>()) cells.push_back(rect);
  }
  if (cells.empty()) return;

  Vec2 size = own->Size();
  Vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
  int columns = 1;
  if (constraint == Constraint::FixedColumnCount) {
    columns = std::max(1, constraintCount);
  } else if (cellSize.x + spacing.x > 0.0f) {
    // A little slack so that a width made for exactly n cells holds n.
    columns = std::max(1, static_cast<int>(std::floor((inner.x + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
  }
  int count = static_cast<int>(cells.size());
  // Two cells in five columns form a block two wide, so alignment uses the filled width. Rows
  // round up: 7 cells in 3 columns take 3.
  int usedColumns = std::min(columns, count);
  int rows = (count + columns - 1) / columns;
  Vec2 block{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
  Vec2 align = AnchorFraction(childAlignment);
  // The block's upper-left corner, measured from the element's upper-left corner (x right, y down).
  Vec2 start{padding.left + (inner.x - block.x) * align.x, padding.top + (inner.y - block.y) * align.y};

  for (int i = 0; i < count; ++i) {
    RectTransform& cell = *cells[i];
    int column = i % columns, row = i / columns;
    Vec2 corner{start.x + column * (cellSize.x + spacing.x), start.y + row * (cellSize.y + spacing.y)};
    cell.anchorMin = cell.anchorMax = {0.0f, 1.0f};
    cell.sizeDelta = cellSize;
    // Converts the y-down corner to the pivot's y-up position: a 100 by 100 cell at corner (0, 0)
    // with a centred pivot goes to (50, -50).
    cell.SetAnchoredPosition({corner.x + cell.pivot.x * cellSize.x, -(corner.y + (1.0f - cell.pivot.y) * cellSize.y)});
  }
}

}  // namespace Kiln
