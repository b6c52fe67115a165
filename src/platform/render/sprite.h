#pragma once

#include <memory>
#include <string>

#include "platform/render/color.h"
#include "platform/render/painter.h"
#include "platform/render/rect.h"
#include "platform/render/texture.h"

namespace Kiln {

enum class SpriteShape { Rect, RoundedRect, Circle, Ball, Texture };

// What a sprite renderer or an image shows: a drawn shape in a colour, or a texture. A light value;
// two sprites are the same when shape, colour, corner radius, texture and name are.
struct Sprite {
  SpriteShape shape = SpriteShape::Rect;
  Color color = kWhite;
  // RoundedRect: the corner radius as a share of the shorter side (0..0.5).
  float cornerRadius = 0.0f;
  std::shared_ptr<const Texture> texture;
  std::string name;

  static Sprite Shape(SpriteShape shape, Color color = kWhite, std::string name = {});
  static Sprite RoundedRect(float cornerRadius, Color color = kWhite, std::string name = {});
  static Sprite FromTexture(std::shared_ptr<const Texture> texture, std::string name = {});

  bool operator==(const Sprite&) const = default;
};

// Draws `sprite` into `dest` (logical pixels) with `tint` multiplied into its colour. `rotation`
// is in degrees, clockwise on screen, about the centre of `dest`.
void PaintSprite(Painter& painter, const Sprite& sprite, const Rect& dest, Color tint, float rotation = 0.0f);
// Draws the part `amount` (0..1) of the sprite, cut as an image fill does.
void PaintSpriteFilled(Painter& painter, const Sprite& sprite, const Rect& dest, Color tint, FillMethod method,
                       FillOrigin origin, float amount);

}  // namespace Kiln
