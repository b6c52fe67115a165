#pragma once

#include "platform/core/vector_math.h"
#include "platform/render/painter.h"
#include "platform/scene/component.h"

namespace Kiln {

struct Padding {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

// Lays out the active children of its element in a grid of `cellSize` cells, row by row from the
// upper left, in sibling order. The column count is `constraintCount` with FixedColumnCount, else
// as many as fit in the width. The block of cells is placed in the rectangle by `childAlignment`.
// Each child is anchored at the upper left and gets the cell's size (its pivot is kept). Runs after every frame
// (LateUpdate) and on LayoutNow().
class GridLayoutGroup : public ComponentOf<GridLayoutGroup> {
 public:
  enum class Constraint { Flexible, FixedColumnCount };

  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing{0.0f, 0.0f};
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void LayoutNow();
  void LateUpdate() override { LayoutNow(); }
};

}  // namespace Kiln
