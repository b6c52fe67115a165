/*
 * Multiplies a graphic's own colour by its state tint, then scales the resulting alpha by the
 * caller's.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace Kiln {

RectTransform* Graphic::GetRectTransform() const { return Owner().GetComponent<RectTransform>(); }

Color Graphic::DrawColor(float alpha) const {
  Color c = Multiply(color, _stateTint);
  return c.WithAlpha(c.a * alpha);
}

}  // namespace Kiln
