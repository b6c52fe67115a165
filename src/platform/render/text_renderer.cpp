/*
 * Measures UTF-8 text and renders it to textures with SDL_ttf, caching them by weight, size,
 * colour and text. Measure and Get both overwrite _scratch, so calls on one object must not
 * overlap.
 */
#include "platform/render/text_renderer.h"

#include <SDL_ttf.h>

#include "platform/render/render_error.h"

namespace Kiln {

TextRenderer::TextRenderer(SDL_Renderer* renderer, const std::filesystem::path& regularFont,
                           const std::filesystem::path& boldFont, std::size_t capacity)
    : _renderer(renderer), _regular(regularFont), _bold(boldFont), _cache(capacity) {}

TextExtent TextRenderer::Measure(std::string_view text, FontWeight weight, int pixelSize) {
  TTF_Font* font = Face(weight).AtSize(pixelSize);
  // Empty text has no width but keeps the font's height.
  TextExtent extent{0, TTF_FontHeight(font)};
  if (text.empty()) return extent;
  // A string_view need not end in a null character, which the C call relies on.
  _scratch.assign(text);
  if (TTF_SizeUTF8(font, _scratch.c_str(), &extent.width, &extent.height) != 0) {
    throw RenderError("cannot measure text \"" + _scratch + "\": " + TTF_GetError());
  }
  return extent;
}

const Texture* TextRenderer::Get(std::string_view text, FontWeight weight, int pixelSize, std::uint32_t rgb) {
  if (text.empty()) return nullptr;
  rgb &= 0xFFFFFF;
  // Bold "Hi" at size 20 in 0x0000FF gives the key "b20#255:Hi". The numbers end at fixed marks
  // before the text begins, so '#' or ':' inside the text cannot make two keys collide.
  _scratch.clear();
  _scratch += weight == FontWeight::Bold ? 'b' : 'r';
  _scratch += std::to_string(pixelSize);
  _scratch += '#';
  _scratch += std::to_string(rgb);
  _scratch += ':';
  size_t textStart = _scratch.size();
  _scratch += text;
  if (Texture* cached = _cache.Find(_scratch)) return cached;

  TTF_Font* font = Face(weight).AtSize(pixelSize);
  // The text is the tail of the key, so a pointer past the prefix serves as a null-terminated
  // string without another copy.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(
      font, _scratch.c_str() + textStart,
      SDL_Color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255});
  if (surface == nullptr) {
    throw RenderError("cannot render text \"" + _scratch.substr(textStart) + "\": " + TTF_GetError());
  }
  try {
    Texture texture = Texture::FromSurface(_renderer, surface, "text \"" + _scratch.substr(textStart) + "\"");
    SDL_FreeSurface(surface);
    return &_cache.Insert(_scratch, std::move(texture));
  } catch (...) {
    SDL_FreeSurface(surface);
    throw;
  }
}

}  // namespace Kiln
