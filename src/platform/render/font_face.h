#pragma once

#include <filesystem>
#include <map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Kiln {

// A TrueType font file read once into memory and opened at each pixel size asked for.
class FontFace {
 public:
  // Reads and checks the file; throws RenderError naming it when it is missing or not a font.
  explicit FontFace(const std::filesystem::path& file);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The font at a size in pixels (clamped to 1..512); opened on first use.
  TTF_Font* AtSize(int pixelSize);
  const std::filesystem::path& File() const { return _file; }

 private:
  TTF_Font* Open(int pixelSize) const;

  std::filesystem::path _file;
  std::vector<unsigned char> _bytes;
  std::map<int, TTF_Font*> _sizes;
};

}  // namespace Kiln
