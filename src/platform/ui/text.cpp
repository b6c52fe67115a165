/*
 * Picks the point of the rectangle that matches the alignment and gives the painter the same
 * alignment as anchor, with the font size scaled to screen pixels.
 */
#include "platform/ui/text.h"

namespace Kiln {

void Text::Draw(const UiDrawContext& context) {
  Vec2 fraction = AnchorFraction(alignment);
  Vec2 position = context.rect.Min() + Vec2{context.rect.width * fraction.x, context.rect.height * fraction.y};
  TextStyle style{.size = fontSize * context.scale,
                  .color = DrawColor(context.alpha),
                  .weight = bold ? FontWeight::Bold : FontWeight::Regular,
                  .anchor = alignment};
  context.painter.Text(text, position, style);
}

}  // namespace Kiln
