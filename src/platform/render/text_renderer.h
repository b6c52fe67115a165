#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/render/font_face.h"
#include "platform/render/lru_cache.h"
#include "platform/render/texture.h"

namespace Kiln {

enum class FontWeight { Regular, Bold };

struct TextExtent {
  int width = 0;
  int height = 0;
};

// Renders strings with SDL_ttf in their colour and keeps the most recently used ones as textures,
// keyed by weight, pixel size, colour and text: the software renderer blends a texture several
// times faster when it need not modulate its colour (interface texts keep to a few colours).
class TextRenderer {
 public:
  TextRenderer(SDL_Renderer* renderer, const std::filesystem::path& regularFont, const std::filesystem::path& boldFont,
               std::size_t capacity);

  TextExtent Measure(std::string_view text, FontWeight weight, int pixelSize);
  // The texture of the text in the colour 0xRRGGBB, or nullptr for an empty text; valid until the next call.
  const Texture* Get(std::string_view text, FontWeight weight, int pixelSize, std::uint32_t rgb);
  std::size_t CachedCount() const { return _cache.Size(); }

 private:
  FontFace& Face(FontWeight weight) { return weight == FontWeight::Bold ? _bold : _regular; }

  SDL_Renderer* _renderer;
  FontFace _regular;
  FontFace _bold;
  LruCache<std::string, Texture> _cache;
  std::string _scratch;  // reused for keys and NUL-terminated copies, so cache hits do not allocate
};

}  // namespace Kiln
