#pragma once

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace Kiln {

enum class ImageType { Simple, Filled };

// A sprite filling the element's rectangle, tinted by `color`. Filled images show only the part
// `fillAmount` of it, cut horizontally or vertically from `fillOrigin`.
class Image : public Graphic {
 public:
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Start;

  const Sprite& GetSprite() const { return _sprite; }
  void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }
  float FillAmount() const { return _fillAmount; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);

  std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }
  void Draw(const UiDrawContext& context) override;

 private:
  Sprite _sprite;
  float _fillAmount = 1.0f;
};

}  // namespace Kiln
