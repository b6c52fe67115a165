#pragma once

#include <cstddef>
#include <filesystem>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "platform/core/vector_math.h"
#include "platform/render/color.h"
#include "platform/render/frame_digest.h"
#include "platform/render/lru_cache.h"
#include "platform/render/rect.h"
#include "platform/render/shaded_triangles.h"
#include "platform/render/shape_textures.h"
#include "platform/render/text_renderer.h"
#include "platform/render/texture.h"

namespace Kiln {

// A mesh vertex in logical pixels; uv is in 0..1 of the texture (ignored without one).
struct Vertex {
  Vec2 position;
  Color color = kWhite;
  Vec2 uv;
};

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// Where an anchor lies in a box, as fractions of its width and height from the top left.
constexpr Vec2 AnchorFraction(TextAnchor anchor) {
  int index = static_cast<int>(anchor);
  return {(index % 3) * 0.5f, (index / 3) * 0.5f};
}

struct TextStyle {
  float size = 32.0f;  // line size in logical pixels
  Color color = kWhite;
  FontWeight weight = FontWeight::Regular;
  TextAnchor anchor = TextAnchor::UpperLeft;  // which point of the text box sits at the position
};

struct SpriteStyle {
  Color tint = kWhite;
  float rotation = 0.0f;  // degrees, clockwise on screen, about the centre of the destination
  bool flipX = false;
  bool flipY = false;
  std::optional<SDL_Rect> source;  // part of the texture in texels; the whole texture when empty
};

// How an image is cut when partly filled: horizontally from the left (Start) or right (End),
// vertically from the bottom (Start) or top (End).
enum class FillMethod { Horizontal, Vertical };
enum class FillOrigin { Start, End };

// Triangles by index triplets, as DrawGeometry takes them.
struct MeshView {
  std::span<const Vertex> vertices;
  std::span<const int> indices;
};

struct PainterOptions {
  std::filesystem::path regularFont;
  std::filesystem::path boldFont;
  std::size_t textCacheCapacity = 256;
  std::size_t discCacheCapacity = 256;  // tinted circle and ball textures (colour x size)
  std::size_t roundedRectCacheCapacity = 64;
  std::size_t compositeCacheCapacity = 128;  // stars that stay in place (a page of the level grid has 27)
};

// Draws in logical pixel coordinates (y down). Draw order is call order; sorting is the caller's.
// Discs drawn one after another from the same texture (the same kind, pixel size and colour) are
// gathered and drawn with one geometry call when anything else is drawn, or at Flush.
class Painter {
 public:
  // Loads the fonts; throws RenderError naming a font file that is missing or unreadable.
  Painter(SDL_Renderer* renderer, const PainterOptions& options);

  void FillRect(const Rect& rect, Color color);
  void FillRoundedRect(const Rect& rect, float radius, Color color, float rotation = 0.0f);
  void VerticalGradient(const Rect& rect, Color top, Color bottom);
  void FillCircle(Vec2 center, float radius, Color color);
  // Circles and balls are cached per colour and pixel size, so a palette of colours is cheap and a
  // colour that changes every frame costs a small texture each time. Their alpha is free to change.
  // A shaded ball with a soft highlight at its upper left.
  void Ball(Vec2 center, float radius, Color color);
  // The circle of FillCircle, cut from one white texture per pixel size and coloured as it is
  // copied: for discs of endlessly varied colours (particles), which would each need a texture of
  // their own, at some cost in blending speed.
  void FillCircleModulated(Vec2 center, float radius, Color color);
  void DrawLine(Vec2 from, Vec2 to, float thickness, Color color);
  void DrawTexture(const Texture& texture, const Rect& dest, const SpriteStyle& style = {});
  // Draws the part `amount` (0..1) of the image, cut as an image fill does (the texture is not stretched).
  void DrawTextureFilled(const Texture& texture, const Rect& dest, FillMethod method, FillOrigin origin, float amount,
                         Color tint = kWhite);
  // Triangles by index triplets, or consecutive vertex triplets when there are no indices.
  // Throws RenderError when SDL refuses them (e.g. an index out of range).
  void DrawGeometry(std::span<const Vertex> vertices, std::span<const int> indices = {}, const Texture* texture = nullptr);
  // Untextured meshes drawn one over the other, where each later mesh lies over opaque parts of
  // the meshes before it and the first is of one colour (a face inside its rim). Once the same
  // meshes are drawn at the same place within a pixel in two frames in a row, they are drawn into a
  // texture of their bounds and then copied from it: for shapes that stay on screen frame after
  // frame, whose triangles the software renderer fills several times slower than it copies their
  // pixels. Looks as the meshes drawn one by one (a partly covered pixel may be three levels off).
  // Other renderers draw the meshes one by one.
  void DrawComposite(std::span<const MeshView> meshes);
  // Textures made by DrawComposite since the painter was made.
  std::uint64_t CompositesMade() const { return _compositesMade; }
  // DrawGeometry calls whose shaded triangles the painter filled itself (see DrawShaded).
  std::uint64_t ShadedFilled() const { return _shadedFilled; }
  void Text(std::string_view text, Vec2 position, const TextStyle& style);
  // Limits drawing to `clip` (logical pixels, widened to whole pixels); nullptr draws everywhere.
  void SetClip(const Rect* clip);
  // The size of the text box in logical pixels.
  Vec2 MeasureText(std::string_view text, float size, FontWeight weight = FontWeight::Regular);
  // Draws the discs gathered so far, and a translucent fill held for the next call. The device
  // calls it before the frame is read or presented. Throws RenderError when SDL refuses them.
  void Flush();
  // What the calls since ResetDigest draw: two frames with the same digest look the same.
  std::uint64_t Digest() const { return _digest.Value(); }
  // Starts a frame's digest, from the size of the output.
  void ResetDigest();
  // A new frame is drawn (the device calls it as it begins one).
  void NextFrame() { ++_frame; }
  // Switched off, calls only go into the digest and nothing is drawn: a frame that may look
  // like the last one is worked out before anything is drawn.
  void SetDrawing(bool drawing) { _drawing = drawing; }
  // Geometry calls made for gathered discs since the painter was made.
  std::uint64_t DiscBatchesDrawn() const { return _discBatchesDrawn; }

  std::size_t CachedTextCount() const { return _text.CachedCount(); }

 private:
  // Discs waiting to be drawn: quads (four vertices each) of one cached disc texture.
  struct DiscBatch {
    const Texture* texture = nullptr;
    DiscKind kind = DiscKind::Circle;
    int diameter = 0;
    std::uint32_t rgb = 0;
    std::vector<SDL_Vertex> vertices;
  };

  // A translucent fill not drawn yet: SDL's copy of it (`dest` in logical pixels), its output pixels.
  struct HeldFill {
    SDL_FRect dest;
    SDL_Rect pixels;
    std::uint32_t rgb;
    Uint8 alpha;
  };

  float OutputScale() const;
  // Draws the held fill, leaving out the output pixels `covered` (which the caller replaces next).
  void DrawHeldFill(const SDL_Rect* covered);
  // A disc of the texture colour `rgb` (0xRRGGBB) with `modulation` multiplied in as it is copied.
  void DrawDisc(DiscKind kind, Vec2 center, float radius, std::uint32_t rgb, Color modulation);
  void DrawGeometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, std::span<const int> indices);
  // Untextured triangles whose corners differ in colour, on the software renderer: filled here as
  // SDL would fill them and copied in one go. False, with nothing drawn, when they are left to SDL.
  bool DrawShaded(const std::vector<SDL_Vertex>& vertices, std::span<const int> indices);
  // An opaque fill without blending, in logical pixels.
  void FillOpaque(const SDL_FRect& rect, SDL_Color color);
  // The mesh as SDL vertices scaled by `scale` and then moved by `offset`, drawn.
  void DrawMesh(const MeshView& mesh, Vec2 offset, float scale);
  Texture MakeComposite(std::span<const MeshView> meshes, int x, int y, int width, int height);
  void Copy(const Texture& texture, const SDL_Rect* source, const SDL_FRect& dest, Color tint, double rotation = 0.0,
            SDL_RendererFlip flip = SDL_FLIP_NONE);

  SDL_Renderer* _renderer;
  ShapeTextures _shapes;
  TextRenderer _text;
  std::vector<SDL_Vertex> _vertexScratch;
  DiscBatch _discs;
  std::vector<int> _quadIndices;
  std::uint64_t _discBatchesDrawn = 0;
  LruCache<std::uint64_t, Texture> _composites;
  // The frame in which composites without a texture of their own were last drawn.
  LruCache<std::uint64_t, std::uint64_t> _compositesSeen;
  std::uint64_t _frame = 0;
  // SDL's software renderer, for which some shapes are drawn otherwise (see the drawing calls).
  bool _software;
  std::uint64_t _compositesMade = 0;
  std::optional<HeldFill> _heldFill;
  PixelPatch _shaded;
  std::uint64_t _shadedFilled = 0;
  Texture _shadedTexture;  // grown to the largest patch of shaded triangles
  FrameDigest _digest;
  bool _drawing = true;
};

}  // namespace Kiln
