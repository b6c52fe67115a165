/*
 * Wraps SDL textures in move-only owners. Load decodes a file into a surface and goes through
 * FromSurface; that, Target and Streaming each create an SDL handle and pass it to Adopt, which
 * throws on a null one and otherwise sets blending and sampling before wrapping it. Destruction
 * and move assignment release the handle held.
 */
#include "platform/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <utility>

#include "platform/render/render_error.h"

namespace Kiln {

namespace {

// Nearest sampling on the software renderer: it blends and scales in one pass only then
// (linear sampling with blending makes it allocate intermediate surfaces on every copy).
SDL_ScaleMode ScaleModeFor(SDL_Renderer* renderer) {
  // A failed query counts as not software and gives linear sampling.
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
    return SDL_ScaleModeNearest;
  }
  return SDL_ScaleModeLinear;
}

}  // namespace

Texture::~Texture() {
  if (_texture != nullptr) SDL_DestroyTexture(_texture);
}

// The source is left with a null handle and zero size, so its destructor frees nothing.
Texture::Texture(Texture&& other) noexcept
    : _texture(std::exchange(other._texture, nullptr)),
      _width(std::exchange(other._width, 0)),
      _height(std::exchange(other._height, 0)) {}

Texture& Texture::operator=(Texture&& other) noexcept {
  // Without this check a self-move would destroy the texture and keep its dead handle.
  if (this != &other) {
    if (_texture != nullptr) SDL_DestroyTexture(_texture);
    _texture = std::exchange(other._texture, nullptr);
    _width = std::exchange(other._width, 0);
    _height = std::exchange(other._height, 0);
  }
  return *this;
}

Texture Texture::Load(SDL_Renderer* renderer, const std::filesystem::path& file) {
  SDL_Surface* surface = IMG_Load(file.string().c_str());
  if (surface == nullptr) {
    throw RenderError("cannot load image \"" + file.string() + "\": " + IMG_GetError());
  }
  // The surface is freed on both paths: FromSurface does not take it over, and it throws when no
  // texture can be made.
  try {
    Texture texture = FromSurface(renderer, surface, "image \"" + file.string() + "\"");
    SDL_FreeSurface(surface);
    return texture;
  } catch (...) {
    SDL_FreeSurface(surface);
    throw;
  }
}

Texture Texture::FromSurface(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& what) {
  // The surface must not be null, since its size is read here whatever SDL returns.
  return Adopt(renderer, SDL_CreateTextureFromSurface(renderer, surface), surface->w, surface->h, what);
}

Texture Texture::Target(SDL_Renderer* renderer, int width, int height, const std::string& what) {
  return Adopt(renderer, SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height),
               width, height, what);
}

Texture Texture::Streaming(SDL_Renderer* renderer, int width, int height, const std::string& what) {
  return Adopt(renderer,
               SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height), width,
               height, what);
}

Texture Texture::Adopt(SDL_Renderer* renderer, SDL_Texture* handle, int width, int height, const std::string& what) {
  if (handle == nullptr) {
    throw RenderError("cannot create a texture for " + what + ": " + SDL_GetError());
  }
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(handle, ScaleModeFor(renderer));
  Texture texture;
  texture._texture = handle;
  texture._width = width;
  texture._height = height;
  return texture;
}

}  // namespace Kiln
