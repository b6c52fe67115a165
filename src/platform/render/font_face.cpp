/*
 * Loads a font file into memory once and keeps one open TTF_Font per pixel size, all reading from
 * those shared bytes. AtSize() clamps the size before the lookup, so out-of-range requests share
 * the entry at the nearest limit. The face owns the fonts and closes them in its destructor, so
 * callers must not close them or keep them longer than the face.
 */
#include "platform/render/font_face.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>

#include "platform/render/render_error.h"

namespace Kiln {

namespace {
constexpr int kMaxPixelSize = 512;
constexpr int kProbeSize = 16;
}  // namespace

FontFace::FontFace(const std::filesystem::path& file) : _file(file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) throw RenderError("cannot open font \"" + file.string() + "\"");
  std::streamoff size = in.tellg();
  if (size <= 0) throw RenderError("font \"" + file.string() + "\" is empty");
  _bytes.resize(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(_bytes.data()), size)) {
    throw RenderError("cannot read font \"" + file.string() + "\"");
  }
  // Opening one size now makes a file that is not a font fail here rather than at first use.
  _sizes.emplace(kProbeSize, Open(kProbeSize));
}

FontFace::~FontFace() {
  for (auto& [size, font] : _sizes) TTF_CloseFont(font);
}

TTF_Font* FontFace::AtSize(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  auto it = _sizes.find(pixelSize);
  if (it != _sizes.end()) return it->second;
  return _sizes.emplace(pixelSize, Open(pixelSize)).first->second;
}

TTF_Font* FontFace::Open(int pixelSize) const {
  // The bytes are not copied, so _bytes must stay unchanged while any font is open.
  SDL_RWops* source = SDL_RWFromConstMem(_bytes.data(), static_cast<int>(_bytes.size()));
  // SDL_ttf sizes in points at 72 dpi, so points are pixels here.
  TTF_Font* font = source != nullptr ? TTF_OpenFontRW(source, 1, pixelSize) : nullptr;
  if (font == nullptr) {
    throw RenderError("cannot read font \"" + _file.string() + "\": " + TTF_GetError());
  }
  return font;
}

}  // namespace Kiln
