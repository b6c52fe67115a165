#include "platform/render/shape_textures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/vector_math.h"
#include "platform/render/render_error.h"

namespace Kiln {

namespace {

struct Rgb {
  float r, g, b;
};

struct Texel {
  Rgb color;
  float alpha;
};

Rgb Unpack(std::uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
}

std::uint32_t Channel(float v) { return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255.0f)); }

// Fills an ARGB surface (or an RGB one, whose alpha is left out) texel by texel from shade(x, y)
// at texel centres and uploads it.
template <typename Shade>
Texture MakeTexture(SDL_Renderer* renderer, int width, int height, const std::string& what, Shade shade,
                    Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
  if (surface == nullptr) throw RenderError("cannot make the " + what + " texture: " + SDL_GetError());
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < width; ++x) {
      Texel t = shade(x + 0.5f, y + 0.5f);
      row[x] = (Channel(t.alpha) << 24) | (Channel(t.color.r) << 16) | (Channel(t.color.g) << 8) | Channel(t.color.b);
    }
  }
  try {
    Texture texture = Texture::FromSurface(renderer, surface, "the " + what);
    SDL_FreeSurface(surface);
    return texture;
  } catch (...) {
    SDL_FreeSurface(surface);
    throw;
  }
}

// Coverage of a pixel whose centre lies `distance` outside an edge (negative inside): one pixel of ramp.
float Coverage(float distance) { return Clamp01(0.5f - distance); }

Texture MakeDisc(SDL_Renderer* renderer, DiscKind kind, int diameter, Rgb tint) {
  float r = diameter * 0.5f;
  if (kind == DiscKind::Circle) {
    return MakeTexture(renderer, diameter, diameter, "circle", [=](float x, float y) {
      return Texel{tint, Coverage(std::hypot(x - r, y - r) - r)};
    });
  }
  // Lit from the upper left: full colour there, darker towards the lower-right rim, with a soft
  // white highlight up and left of the centre.
  return MakeTexture(renderer, diameter, diameter, "ball", [=](float x, float y) {
    float toLight = std::hypot(x - r * 0.6f, y - r * 0.6f) / (r * 2.2f);
    float shade = 1.0f - 0.35f * toLight * toLight;
    float spot = Clamp01(1.0f - std::hypot(x - r * 0.7f, y - r * 0.65f) / (r * 0.45f));
    float highlight = 0.7f * spot * spot;
    Rgb c{Lerp(tint.r * shade, 1.0f, highlight), Lerp(tint.g * shade, 1.0f, highlight), Lerp(tint.b * shade, 1.0f, highlight)};
    return Texel{c, Coverage(std::hypot(x - r, y - r) - r)};
  });
}

}  // namespace

ShapeTextures::ShapeTextures(SDL_Renderer* renderer, std::size_t discCapacity, std::size_t roundedRectCapacity)
    : _renderer(renderer), _discs(discCapacity), _roundedRects(roundedRectCapacity), _plains(kPlainColours) {}

const Texture& ShapeTextures::Disc(DiscKind kind, int diameter, std::uint32_t rgb) {
  diameter = std::clamp(diameter, 1, kMaxDiscDiameter);
  std::uint64_t key = (std::uint64_t(kind) << 40) | (std::uint64_t(diameter) << 24) | (rgb & 0xFFFFFF);
  if (Texture* cached = _discs.Find(key)) return *cached;
  return _discs.Insert(key, MakeDisc(_renderer, kind, diameter, Unpack(rgb)));
}

const Texture& ShapeTextures::RoundedRect(int width, int height, int radius, std::uint32_t rgb) {
  width = std::clamp(width, 1, kMaxRectSide);
  height = std::clamp(height, 1, kMaxRectSide);
  radius = std::clamp(radius, 0, std::min(width, height) / 2);
  std::uint64_t key = (std::uint64_t(width) << 50) | (std::uint64_t(height) << 37) | (std::uint64_t(radius) << 24) |
                      (rgb & 0xFFFFFF);
  if (Texture* cached = _roundedRects.Find(key)) return *cached;

  float halfW = width * 0.5f, halfH = height * 0.5f, r = static_cast<float>(radius);
  Rgb tint = Unpack(rgb);
  Texture texture = MakeTexture(_renderer, width, height, "rounded rectangle", [=](float x, float y) {
    // Signed distance to the rounded box.
    float qx = std::abs(x - halfW) - (halfW - r);
    float qy = std::abs(y - halfH) - (halfH - r);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    float inside = std::min(std::max(qx, qy), 0.0f);
    return Texel{tint, Coverage(outside + inside - r)};
  });
  return _roundedRects.Insert(key, std::move(texture));
}

const Texture& ShapeTextures::Plain(int width, int height, std::uint32_t rgb) {
  width = std::clamp(width, 1, kMaxRectSide);
  height = std::clamp(height, 1, kMaxRectSide);
  rgb &= 0xFFFFFF;
  Texture* cached = _plains.Find(rgb);
  if (cached != nullptr && cached->Width() >= width && cached->Height() >= height) return *cached;
  if (cached != nullptr) {
    width = std::max(width, cached->Width());
    height = std::max(height, cached->Height());
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (surface == nullptr) throw RenderError(std::string("cannot make the plain texture: ") + SDL_GetError());
  try {
    SDL_FillRect(surface, nullptr, rgb);
    Texture texture = Texture::FromSurface(_renderer, surface, "the plain texture");
    SDL_FreeSurface(surface);
    return _plains.Insert(rgb, std::move(texture));
  } catch (...) {
    SDL_FreeSurface(surface);
    throw;
  }
}

const Texture& ShapeTextures::VerticalGradient(int width, int rows, Color top, Color bottom) {
  width = std::clamp(width, 1, kMaxRectSide);
  rows = std::clamp(rows, 1, kMaxRectSide);
  Gradient& cached = _gradient;
  if (cached.texture && cached.width == width && cached.rows == rows && cached.top == top && cached.bottom == bottom) {
    return cached.texture;
  }
  // Opaque rows replace what is below them, as opaque fills do: without an alpha channel, in the
  // window's own format, they are copied row by row as they are. One pixel wider: SDL's software
  // renderer copies rows of a multiple of 16 bytes with stores that bypass the cache, so every
  // blend drawn over the background would read the frame back from memory.
  const bool opaque = top.a >= 1.0f && bottom.a >= 1.0f;
  cached.texture = MakeTexture(
      _renderer, opaque ? width + 1 : width, rows, "background gradient",
      [=](float, float y) {
        int row = static_cast<int>(y);
        Color c = Color::Lerp(top, bottom, rows > 1 ? static_cast<float>(row) / (rows - 1) : 0.0f);
        return Texel{{c.r, c.g, c.b}, c.a};
      },
      opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
  if (opaque) SDL_SetTextureBlendMode(cached.texture.Handle(), SDL_BLENDMODE_NONE);
  cached.width = width;
  cached.rows = rows;
  cached.top = top;
  cached.bottom = bottom;
  return cached.texture;
}

}  // namespace Kiln
