#pragma once

#include <vector>

#include "platform/render/rect.h"

namespace Kiln {

class Graphic;

// One element as the interface draws it this frame.
struct UiDrawItem {
  Graphic* graphic = nullptr;
  Rect rect;                  // screen rectangle, logical pixels
  float alpha = 1.0f;         // product of the canvas groups above
  float scale = 1.0f;         // screen pixels per canvas unit
  bool blocksRaycasts = true;  // no canvas group above lets the pointer through
};

// The live graphics of every live root canvas in drawing order: canvases by sorting order, then
// in the order they went live; within one, depth first in sibling order.
void CollectUiDrawList(std::vector<UiDrawItem>& out);

}  // namespace Kiln
