#include "platform/render/sprite_renderer.h"

#include <cmath>

#include "platform/render/frame_digest.h"
#include "platform/scene/transform.h"

namespace Kiln {

Rect SpriteRenderer::Destination(const Camera2D& view) const {
  const Transform& transform = GetTransform();
  Vec2 scale = transform.LossyScale();
  Vec2 worldSize{std::abs(size.x * scale.x), std::abs(size.y * scale.y)};
  Vec2 center = view.WorldToScreen(transform.Position().XY());
  Vec2 pixels{view.WorldToScreenLength(worldSize.x), view.WorldToScreenLength(worldSize.y)};
  return Rect::FromCenter(center, pixels);
}

void SpriteRenderer::Draw(const DrawContext& context) {
  // World angles turn anticlockwise; the painter turns clockwise.
  PaintSprite(context.painter, sprite, Destination(context.view), color, -GetTransform().Rotation());
}

std::optional<ScreenFootprint> SpriteRenderer::Footprint(const Camera2D& view) const {
  // Pixel snapping may move a drawing by up to a pixel.
  constexpr float kMargin = 2.0f;
  Rect dest = Destination(view);
  const bool disc = sprite.shape == SpriteShape::Circle || sprite.shape == SpriteShape::Ball;
  // A disc does not turn; anything else turned fits in the circle around its destination.
  float side = std::hypot(dest.width, dest.height);
  Vec2 extent = disc ? Vec2(std::min(dest.width, dest.height), std::min(dest.width, dest.height))
                : GetTransform().Rotation() == 0.0f ? dest.Size()
                                                     : Vec2(side, side);
  ScreenFootprint footprint{Rect::FromCenter(dest.Center(), extent + Vec2(2.0f * kMargin, 2.0f * kMargin))};
  if (disc) {
    Color c = Multiply(sprite.color, color);
    FrameDigest look;
    look.Add(sprite.shape, c.r, c.g, c.b, extent.x);
    footprint.look = look.Value() | 1;  // never 0
  }
  return footprint;
}

}  // namespace Kiln
