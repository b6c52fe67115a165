/*
 * Builds sprite values and paints them through a Painter. PaintSprite multiplies the sprite's
 * colour by the tint and picks the painter call for the shape. PaintSpriteFilled reduces the
 * destination or sets a clip and then hands drawn shapes to PaintSprite, while partly filled
 * textures go straight to the painter.
 */
#include "platform/render/sprite.h"

#include <algorithm>
#include <cmath>

namespace Kiln {

Sprite Sprite::Shape(SpriteShape shape, Color color, std::string name) {
  Sprite sprite;
  sprite.shape = shape;
  sprite.color = color;
  sprite.name = std::move(name);
  return sprite;
}

Sprite Sprite::RoundedRect(float cornerRadius, Color color, std::string name) {
  Sprite sprite = Shape(SpriteShape::RoundedRect, color, std::move(name));
  sprite.cornerRadius = cornerRadius;
  return sprite;
}

Sprite Sprite::FromTexture(std::shared_ptr<const Texture> texture, std::string name) {
  Sprite sprite = Shape(SpriteShape::Texture, kWhite, std::move(name));
  sprite.texture = std::move(texture);
  return sprite;
}

namespace {

void RotatedQuad(Painter& painter, const Rect& dest, Color color, float rotation) {
  Vec2 c = dest.Center();
  Vec2 h = dest.Size() * 0.5f;
  // Clockwise on a y-down screen is the positive angle of the standard rotation.
  Vertex quad[4] = {{c + Rotate({-h.x, -h.y}, rotation), color}, {c + Rotate({h.x, -h.y}, rotation), color},
                    {c + Rotate({-h.x, h.y}, rotation), color}, {c + Rotate({h.x, h.y}, rotation), color}};
  // Corners 0 to 3 are top left, top right, bottom left and bottom right before turning. The two
  // triangles meet along the diagonal 1-2, so they cover the quad without overlapping.
  const int indices[6] = {0, 1, 2, 1, 3, 2};
  painter.DrawGeometry(quad, indices);
}

}  // namespace

void PaintSprite(Painter& painter, const Sprite& sprite, const Rect& dest, Color tint, float rotation) {
  if (dest.width <= 0.0f || dest.height <= 0.0f) return;
  Color color = Multiply(sprite.color, tint);
  if (color.a <= 0.0f) return;
  switch (sprite.shape) {
    case SpriteShape::Rect:
      if (rotation == 0.0f) {
        painter.FillRect(dest, color);
      } else {
        RotatedQuad(painter, dest, color, rotation);
      }
      break;
    case SpriteShape::RoundedRect:
      // The radius follows the shorter side: a share of 0.25 in a 40 x 20 destination gives 5
      // pixels, and the clamp to 0.5 stops it at 10, half the height.
      painter.FillRoundedRect(dest, std::clamp(sprite.cornerRadius, 0.0f, 0.5f) * std::min(dest.width, dest.height),
                              color, rotation);
      break;
    case SpriteShape::Circle:
      // Discs ignore the rotation and take the shorter side as diameter, so a destination that is
      // not square is only partly covered, around its centre.
      painter.FillCircle(dest.Center(), 0.5f * std::min(dest.width, dest.height), color);
      break;
    case SpriteShape::Ball:
      painter.Ball(dest.Center(), 0.5f * std::min(dest.width, dest.height), color);
      break;
    case SpriteShape::Texture:
      if (sprite.texture) painter.DrawTexture(*sprite.texture, dest, {.tint = color, .rotation = rotation});
      break;
  }
}

void PaintSpriteFilled(Painter& painter, const Sprite& sprite, const Rect& dest, Color tint, FillMethod method,
                       FillOrigin origin, float amount) {
  amount = Clamp01(amount);
  if (!(amount > 0.0f)) return;  // also no number
  if (amount >= 1.0f) {
    PaintSprite(painter, sprite, dest, tint);
    return;
  }
  if (sprite.shape == SpriteShape::Texture) {
    if (sprite.texture) painter.DrawTextureFilled(*sprite.texture, dest, method, origin, amount, Multiply(sprite.color, tint));
    return;
  }
  // Shapes are drawn whole and cut to the filled part.
  Rect part = dest;
  if (method == FillMethod::Horizontal) {
    part.width = dest.width * amount;
    if (origin == FillOrigin::End) part.x = dest.x + dest.width - part.width;
  } else {
    part.height = dest.height * amount;
    // With y growing downwards, Start is the bottom edge here: amount 0.25 of a height of 100
    // leaves 25 pixels, starting at dest.y + 75.
    if (origin == FillOrigin::Start) part.y = dest.y + dest.height - part.height;
  }
  if (sprite.shape == SpriteShape::Rect) {
    PaintSprite(painter, sprite, part, tint);
    return;
  }
  // The shape is painted at its full destination under the clip, because painting it into the
  // smaller part would shrink its radius instead of cutting it.
  painter.SetClip(&part);
  PaintSprite(painter, sprite, dest, tint);
  painter.SetClip(nullptr);
}

}  // namespace Kiln
