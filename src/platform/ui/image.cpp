#include "platform/ui/image.h"

namespace Platform {

void Image::SetFillAmount(float amount) { _fillAmount = Clamp01(amount); }

void Image::Draw(const UiDrawContext& context) {
  Color tint = DrawColor(context.alpha);
  if (type == ImageType::Filled) {
    PaintSpriteFilled(context.painter, _sprite, context.rect, tint, fillMethod, fillOrigin, _fillAmount);
  } else {
    PaintSprite(context.painter, _sprite, context.rect, tint);
  }
}

}  // namespace Platform
