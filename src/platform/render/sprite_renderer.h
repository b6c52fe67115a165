#pragma once

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace Kiln {

// Draws a sprite centred on its object: `size` world units, scaled by the object's lossy scale and
// turned by its rotation, with `color` multiplied into the sprite's colour.
class SpriteRenderer : public Renderer {
 public:
  Sprite sprite = Sprite::Shape(SpriteShape::Circle);
  Vec2 size{1.0f, 1.0f};
  Color color = kWhite;

  std::unique_ptr<Component> Clone() const override { return std::make_unique<SpriteRenderer>(*this); }
  void Draw(const DrawContext& context) override;
  // Discs (circles and balls) of one colour and size share a look.
  std::optional<ScreenFootprint> Footprint(const Camera2D& view) const override;

 private:
  // The destination of the sprite on screen and its turn (degrees, clockwise on screen).
  Rect Destination(const Camera2D& view) const;
};

}  // namespace Kiln
