#include "platform/render/sprite_renderer.h"

#include <cmath>

#include "platform/scene/transform.h"

namespace Kiln {

void SpriteRenderer::Draw(const DrawContext& context) {
  const Transform& transform = GetTransform();
  Vec2 scale = transform.LossyScale();
  Vec2 worldSize{std::abs(size.x * scale.x), std::abs(size.y * scale.y)};
  Vec2 center = context.view.WorldToScreen(transform.Position().XY());
  Vec2 pixels{context.view.WorldToScreenLength(worldSize.x), context.view.WorldToScreenLength(worldSize.y)};
  // World angles turn anticlockwise; the painter turns clockwise.
  PaintSprite(context.painter, sprite, Rect::FromCenter(center, pixels), color, -transform.Rotation());
}

}  // namespace Kiln
