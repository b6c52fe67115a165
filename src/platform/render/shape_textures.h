#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/render/color.h"
#include "platform/render/lru_cache.h"
#include "platform/render/texture.h"

namespace Kiln {

enum class DiscKind { Circle, Ball };

// Anti-aliased shape textures, made at the size they are drawn at in output pixels so copies are
// (nearly) unscaled: sharp edges and fast software blits. Discs are made already tinted: the
// software renderer blends a texture three times faster when it need not modulate its colour.
// Rounded rectangles are made tinted for the same reason.
class ShapeTextures {
 public:
  static constexpr int kMaxDiscDiameter = 256;
  static constexpr int kMaxRectSide = 4096;
  // Translucent fill colours kept as plain textures (a dimmed backdrop, a shade or two).
  static constexpr std::size_t kPlainColours = 4;

  ShapeTextures(SDL_Renderer* renderer, std::size_t discCapacity, std::size_t roundedRectCapacity);

  // An opaque disc of the colour 0xRRGGBB and the given diameter in pixels (clamped to
  // 1..kMaxDiscDiameter; larger ones get scaled). Valid until the next call.
  const Texture& Disc(DiscKind kind, int diameter, std::uint32_t rgb);
  // A rounded rectangle of the colour 0xRRGGBB, the given pixel size (each side clamped to
  // 1..kMaxRectSide) and corner radius. Valid until the next call.
  const Texture& RoundedRect(int width, int height, int radius, std::uint32_t rgb);
  // An opaque texture of the colour 0xRRGGBB and no alpha channel, at least `width` x `height`
  // pixels (each clamped to 1..kMaxRectSide): translucent fills are copied from it with their
  // alpha, which the software renderer blends several times faster than it fills a blended
  // rectangle. One is kept per colour, made anew when a larger one is asked for. Valid until the next call.
  const Texture& Plain(int width, int height, std::uint32_t rgb);
  // A texture whose first `width` x `rows` pixels shade from `top` in the first row to `bottom`
  // in the last, each row one colour: a background drawn with one copy of that part. Only the last
  // one asked for is kept (a new size, after a resize, makes it anew). Valid until the next call.
  const Texture& VerticalGradient(int width, int rows, Color top, Color bottom);

 private:
  SDL_Renderer* _renderer;
  LruCache<std::uint64_t, Texture> _discs;
  LruCache<std::uint64_t, Texture> _roundedRects;
  LruCache<std::uint32_t, Texture> _plains;
  struct Gradient {
    int width = 0;
    int rows = 0;
    Color top;
    Color bottom;
    Texture texture;
  };
  Gradient _gradient;
};

}  // namespace Kiln
