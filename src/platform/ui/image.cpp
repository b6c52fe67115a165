#include "platform/ui/image.h"

#include <cmath>

namespace Kiln {

// No number (a share of 0 out of 0) fills nothing.
void Image::SetFillAmount(float amount) { _fillAmount = std::isnan(amount) ? 0.0f : Clamp01(amount); }

void Image::Draw(const UiDrawContext& context) {
  Color tint = DrawColor(context.alpha);
  if (type == ImageType::Filled) {
    PaintSpriteFilled(context.painter, _sprite, context.rect, tint, fillMethod, fillOrigin, _fillAmount);
  } else {
    PaintSprite(context.painter, _sprite, context.rect, tint);
  }
}

}  // namespace Kiln
