#include "platform/render/painter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/render/render_error.h"
#include "platform/render/sdl_color.h"

namespace Kiln {

namespace {

// SDL truncates scaled destinations to whole pixels; a hair more keeps a value that is a whole
// number of output pixels from landing one pixel short.
constexpr float kPixelSlack = 0.01f;

SDL_FRect ToSdl(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// A logical destination for a texture of `width` x `height` output pixels whose top-left corner
// is nearest `topLeft`, snapped to whole output pixels so the software renderer copies it unscaled.
SDL_FRect PixelAligned(Vec2 topLeft, int width, int height, float scale) {
  return {(std::round(topLeft.x * scale) + kPixelSlack) / scale, (std::round(topLeft.y * scale) + kPixelSlack) / scale,
          (width + kPixelSlack) / scale, (height + kPixelSlack) / scale};
}

// The logical destination of the output pixels `pixels`.
SDL_FRect AtOutputPixels(const SDL_Rect& pixels, float scale) {
  return PixelAligned({static_cast<float>(pixels.x) / scale, static_cast<float>(pixels.y) / scale}, pixels.w, pixels.h,
                      scale);
}

bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// 0xRRGGBB of a colour.
std::uint32_t PackRgb(Color color) {
  SDL_Color c = ToSdlColor(color);
  return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, const PainterOptions& options)
    : _renderer(renderer),
      _shapes(renderer, options.discCacheCapacity, options.roundedRectCacheCapacity),
      _text(renderer, options.regularFont, options.boldFont, options.textCacheCapacity),
      _composites(options.compositeCacheCapacity),
      _compositesSeen(options.compositeCacheCapacity),
      _software(IsSoftware(renderer)) {}

float Painter::OutputScale() const {
  float sx = 1.0f, sy = 1.0f;
  SDL_RenderGetScale(_renderer, &sx, &sy);
  return sy > 0.0f ? sy : 1.0f;
}

void Painter::Copy(const Texture& texture, const SDL_Rect* source, const SDL_FRect& dest, Color tint, double rotation,
                   SDL_RendererFlip flip) {
  Flush();
  SDL_Color c = ToSdlColor(tint);
  SDL_SetTextureColorMod(texture.Handle(), c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture.Handle(), c.a);
  // The plain copy is much cheaper on the software renderer (no rotated intermediate surface).
  if (rotation == 0.0 && flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(_renderer, texture.Handle(), source, &dest);
  } else {
    SDL_RenderCopyExF(_renderer, texture.Handle(), source, &dest, rotation, nullptr, flip);
  }
}

void Painter::FillRect(const Rect& rect, Color color) {
  SDL_Color c = ToSdlColor(color);
  if (c.a == 0) return;
  _digest.Add('R', rect, c);
  if (!_drawing) return;
  if (c.a < 255) {
    // The part of a plain texture as large as the fill, copied unscaled with the fill's alpha; held
    // until the next drawing call, which may cover part of it (see DrawHeldFill).
    float scale = OutputScale();
    int columns = static_cast<int>(rect.width * scale), rows = static_cast<int>(rect.height * scale);
    if (columns <= 0 || rows <= 0) return;
    Flush();
    float scaleX = 1.0f, scaleY = 1.0f;
    SDL_RenderGetScale(_renderer, &scaleX, &scaleY);
    // Where SDL puts the copy: the logical corner scaled, cut towards zero.
    const SDL_Rect pixels{static_cast<int>(rect.x * scaleX), static_cast<int>(rect.y * scaleY), columns, rows};
    _heldFill = HeldFill{{rect.x, rect.y, (columns + kPixelSlack) / scale, (rows + kPixelSlack) / scale}, pixels,
                         PackRgb(color), c.a};
    return;
  }
  FillOpaque(ToSdl(rect), c);
}

// A modal's dim is followed by its opaque panel, which replaces a third of the screen's pixels: the
// software renderer need not blend those first.
void Painter::DrawHeldFill(const SDL_Rect* covered) {
  const HeldFill fill = *std::exchange(_heldFill, std::nullopt);
  const Texture& texture = _shapes.Plain(fill.pixels.w, fill.pixels.h, fill.rgb);
  const Color alpha = kWhite.WithAlpha(fill.alpha / 255.0f);
  SDL_Rect hole{};
  if (covered == nullptr || !SDL_IntersectRect(&fill.pixels, covered, &hole)) {
    const SDL_Rect source{0, 0, fill.pixels.w, fill.pixels.h};
    Copy(texture, &source, fill.dest, alpha);
    return;
  }
  // The bands above and below the hole, and the parts beside it.
  const SDL_Rect& f = fill.pixels;
  const SDL_Rect pieces[] = {{f.x, f.y, f.w, hole.y - f.y},
                             {f.x, hole.y + hole.h, f.w, f.y + f.h - (hole.y + hole.h)},
                             {f.x, hole.y, hole.x - f.x, hole.h},
                             {hole.x + hole.w, hole.y, f.x + f.w - (hole.x + hole.w), hole.h}};
  const float scale = OutputScale();
  for (const SDL_Rect& piece : pieces) {
    if (piece.w <= 0 || piece.h <= 0) continue;
    const SDL_Rect source{piece.x - f.x, piece.y - f.y, piece.w, piece.h};
    Copy(texture, &source, AtOutputPixels(piece, scale), alpha);
  }
}

void Painter::FillOpaque(const SDL_FRect& rect, SDL_Color color) {
  Flush();
  SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, 255);
  // Opaque fills need no blending, which makes them several times faster in software.
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectF(_renderer, &rect);
}

void Painter::FillRoundedRect(const Rect& rect, float radius, Color color, float rotation) {
  if (rect.width <= 0.0f || rect.height <= 0.0f || color.a <= 0.0f) return;
  _digest.Add('O', rect, radius, color, rotation);
  if (!_drawing) return;
  float scale = OutputScale();
  int w = static_cast<int>(std::lround(rect.width * scale));
  int h = static_cast<int>(std::lround(rect.height * scale));
  // The texture carries the colour; only alpha is modulated.
  const int pixelRadius = static_cast<int>(std::lround(std::max(radius, 0.0f) * scale));
  const Texture& texture = _shapes.RoundedRect(w, h, pixelRadius, PackRgb(color));
  Vec2 size = Vec2(static_cast<float>(texture.Width()), static_cast<float>(texture.Height())) / scale;
  const SDL_FRect dest = PixelAligned(rect.Center() - size * 0.5f, texture.Width(), texture.Height(), scale);
  if (!_software || color.a < 1.0f || rotation != 0.0f) {
    Copy(texture, nullptr, dest, kWhite.WithAlpha(color.a), rotation);
    return;
  }
  // Opaque and upright in software: only the corner squares of the radius hold partly covered
  // texels, so the rest is filled without blending (several times faster) and the corners are
  // copied. A GPU blends for nothing, and each of those calls would be a draw call of its own.
  const int r = std::min(pixelRadius, std::min(texture.Width(), texture.Height()) / 2);
  const float left = std::round(dest.x * scale), top = std::round(dest.y * scale);
  auto pixels = [&](float x, float y, float width, float height) {
    return SDL_FRect{(left + x + kPixelSlack) / scale, (top + y + kPixelSlack) / scale, (width + kPixelSlack) / scale,
                     (height + kPixelSlack) / scale};
  };
  const SDL_Color opaque = ToSdlColor(color);
  const float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height()), fr = static_cast<float>(r);
  if (th > 2.0f * fr) {
    // The band between the corners replaces its pixels: a fill held under it leaves them out.
    const SDL_Rect band{static_cast<int>(left), static_cast<int>(top) + r, texture.Width(), texture.Height() - 2 * r};
    if (_heldFill) DrawHeldFill(&band);
    FillOpaque(pixels(0.0f, fr, tw, th - 2.0f * fr), opaque);
  }
  if (r == 0) return;
  if (tw > 2.0f * fr) {
    FillOpaque(pixels(fr, 0.0f, tw - 2.0f * fr, fr), opaque);
    FillOpaque(pixels(fr, th - fr, tw - 2.0f * fr, fr), opaque);
  }
  for (int corner = 0; corner < 4; ++corner) {
    const int x = corner % 2 == 0 ? 0 : texture.Width() - r, y = corner < 2 ? 0 : texture.Height() - r;
    const SDL_Rect source{x, y, r, r};
    Copy(texture, &source, pixels(static_cast<float>(x), static_cast<float>(y), fr, fr), kWhite);
  }
}

void Painter::VerticalGradient(const Rect& rect, Color top, Color bottom) {
  _digest.Add('V', rect, top, bottom);
  if (!_drawing) return;
  // One colour per output row, made once as a texture of the output's size and copied unscaled:
  // the software renderer shades a two-triangle mesh with interpolated colours about thirty times
  // slower, and filling the rows one by one costs a call a row.
  float scale = OutputScale();
  int rows = static_cast<int>(std::lround(rect.height * scale));
  // The width SDL gives a fill of this rectangle.
  int columns = static_cast<int>(rect.width * scale);
  if (rows <= 0 || columns <= 0) return;
  const Texture& texture = _shapes.VerticalGradient(columns, rows, top, bottom);
  float firstRow = std::round(rect.y * scale);
  const SDL_Rect part{0, 0, columns, rows};
  Copy(texture, &part,
       {rect.x, (firstRow + kPixelSlack) / scale, (columns + kPixelSlack) / scale, (rows + kPixelSlack) / scale}, kWhite);
}

void Painter::DrawDisc(DiscKind kind, Vec2 center, float radius, std::uint32_t rgb, Color modulation) {
  SDL_Color c = ToSdlColor(modulation);
  if (radius <= 0.0f || c.a == 0) return;
  _digest.Add('D', kind, center, radius, rgb, c);
  if (!_drawing) return;
  float scale = OutputScale();
  int diameter = std::max(1, static_cast<int>(std::lround(2.0f * radius * scale)));
  // Larger discs are scaled up from the largest texture.
  SDL_FRect d = diameter > ShapeTextures::kMaxDiscDiameter
                    ? ToSdl(Rect::FromCenter(center, {2.0f * radius, 2.0f * radius}))
                    : PixelAligned(center - Vec2(radius, radius), diameter, diameter, scale);
  diameter = std::min(diameter, ShapeTextures::kMaxDiscDiameter);
  if (_discs.texture == nullptr || _discs.kind != kind || _discs.diameter != diameter || _discs.rgb != rgb) {
    // The cache may drop a texture when it makes one: nothing gathered may still need it.
    Flush();
    _discs.texture = &_shapes.Disc(kind, diameter, rgb);
    _discs.kind = kind;
    _discs.diameter = diameter;
    _discs.rgb = rgb;
  }
  // Top left, top right, bottom left, bottom right.
  _discs.vertices.push_back({{d.x, d.y}, c, {0.0f, 0.0f}});
  _discs.vertices.push_back({{d.x + d.w, d.y}, c, {1.0f, 0.0f}});
  _discs.vertices.push_back({{d.x, d.y + d.h}, c, {0.0f, 1.0f}});
  _discs.vertices.push_back({{d.x + d.w, d.y + d.h}, c, {1.0f, 1.0f}});
}

// The texture carries the colour; only alpha is modulated.
void Painter::FillCircle(Vec2 center, float radius, Color color) {
  DrawDisc(DiscKind::Circle, center, radius, PackRgb(color), kWhite.WithAlpha(color.a));
}

void Painter::Ball(Vec2 center, float radius, Color color) {
  DrawDisc(DiscKind::Ball, center, radius, PackRgb(color), kWhite.WithAlpha(color.a));
}

void Painter::FillCircleModulated(Vec2 center, float radius, Color color) {
  DrawDisc(DiscKind::Circle, center, radius, 0xFFFFFF, color);
}

void Painter::ResetDigest() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(_renderer, &width, &height);
  _digest.Reset();
  _digest.Add(width, height);
}

void Painter::Flush() {
  if (_heldFill) DrawHeldFill(nullptr);
  if (_discs.texture == nullptr) return;
  SDL_Texture* texture = std::exchange(_discs.texture, nullptr)->Handle();
  // Two triangles a quad, top right then bottom left of the diagonal from its top left: the order in
  // which SDL's software renderer recognises a rectangle and copies it as a plain copy would (the
  // same pixels; other orders are filled triangle by triangle, several times slower).
  int quads = static_cast<int>(_discs.vertices.size() / 4);
  for (int q = static_cast<int>(_quadIndices.size() / 6); q < quads; ++q) {
    _quadIndices.insert(_quadIndices.end(), {4 * q, 4 * q + 1, 4 * q + 3, 4 * q, 4 * q + 3, 4 * q + 2});
  }
  ++_discBatchesDrawn;
  // The gathered discs are spent whether SDL takes them or not.
  try {
    DrawGeometry(texture, _discs.vertices, std::span<const int>(_quadIndices).first(6 * static_cast<size_t>(quads)));
  } catch (...) {
    _discs.vertices.clear();
    throw;
  }
  _discs.vertices.clear();
}

void Painter::DrawLine(Vec2 from, Vec2 to, float thickness, Color color) {
  Vec2 along = (to - from).Normalized();
  if (along == Vec2{} || thickness <= 0.0f) return;
  Vec2 side = Vec2(-along.y, along.x) * (thickness * 0.5f);
  Vertex quad[4] = {{from + side, color}, {to + side, color}, {from - side, color}, {to - side, color}};
  const int indices[6] = {0, 1, 2, 1, 3, 2};
  DrawGeometry(quad, indices);
}

void Painter::DrawTexture(const Texture& texture, const Rect& dest, const SpriteStyle& style) {
  if (!texture || style.tint.a <= 0.0f) return;
  _digest.Add('T', texture.Handle(), dest, style.tint, style.rotation, style.flipX, style.flipY, style.source.has_value(),
              style.source.value_or(SDL_Rect{}));
  if (!_drawing) return;
  const SDL_Rect* source = style.source ? &*style.source : nullptr;
  int flip = (style.flipX ? SDL_FLIP_HORIZONTAL : 0) | (style.flipY ? SDL_FLIP_VERTICAL : 0);
  Copy(texture, source, ToSdl(dest), style.tint, style.rotation, static_cast<SDL_RendererFlip>(flip));
}

void Painter::DrawTextureFilled(const Texture& texture, const Rect& dest, FillMethod method, FillOrigin origin,
                                float amount, Color tint) {
  amount = Clamp01(amount);
  if (!texture || !(amount > 0.0f)) return;  // also no number
  _digest.Add('F', texture.Handle(), dest, method, origin, amount, tint);
  if (!_drawing) return;
  SDL_Rect source{0, 0, texture.Width(), texture.Height()};
  Rect d = dest;
  if (method == FillMethod::Horizontal) {
    source.w = static_cast<int>(std::lround(texture.Width() * amount));
    d.width = dest.width * amount;
    if (origin == FillOrigin::End) {
      source.x = texture.Width() - source.w;
      d.x = dest.x + dest.width - d.width;
    }
  } else {
    source.h = static_cast<int>(std::lround(texture.Height() * amount));
    d.height = dest.height * amount;
    if (origin == FillOrigin::Start) {  // from the bottom
      source.y = texture.Height() - source.h;
      d.y = dest.y + dest.height - d.height;
    }
  }
  if (source.w <= 0 || source.h <= 0) return;
  Copy(texture, &source, ToSdl(d), tint);
}

void Painter::DrawGeometry(std::span<const Vertex> vertices, std::span<const int> indices, const Texture* texture) {
  if (vertices.empty()) return;
  _digest.Add('G', vertices, indices, texture != nullptr ? texture->Handle() : nullptr);
  if (!_drawing) return;
  Flush();
  _vertexScratch.clear();
  for (const Vertex& v : vertices) {
    _vertexScratch.push_back({{v.position.x, v.position.y}, ToSdlColor(v.color), {v.uv.x, v.uv.y}});
  }
  if (texture == nullptr && _software && DrawShaded(_vertexScratch, indices)) return;
  DrawGeometry(texture != nullptr ? texture->Handle() : nullptr, _vertexScratch, indices);
}

// SDL's software renderer fills each blended triangle into a surface of its own, a function call
// and four divisions a pixel, and blends that surface over the frame: the water's columns cost it
// several times what their pixels cost here.
bool Painter::DrawShaded(const std::vector<SDL_Vertex>& vertices, std::span<const int> indices) {
  const std::size_t count = indices.empty() ? vertices.size() : indices.size();
  // SDL says what is wrong with malformed triangles, and draws nothing for fewer than three corners.
  if (vertices.size() < 3 || count % 3 != 0) return false;
  for (int i : indices) {
    if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) return false;
  }
  // A rectangle of one colour SDL fills as a rectangle, blending it otherwise.
  auto colorAt = [&](std::size_t i) {
    const SDL_Color c = vertices[indices.empty() ? i : static_cast<std::size_t>(indices[i])].color;
    return (std::uint32_t(c.r) << 24) | (std::uint32_t(c.g) << 16) | (std::uint32_t(c.b) << 8) | c.a;
  };
  for (std::size_t i = 0; i < count; i += 3) {
    if (colorAt(i) == colorAt(i + 1) && colorAt(i) == colorAt(i + 2)) return false;
  }
  SDL_FPoint scale{1.0f, 1.0f};
  SDL_RenderGetScale(_renderer, &scale.x, &scale.y);
  SDL_Point output{0, 0};
  if (scale.x != scale.y || !(scale.y > 0.0f) || SDL_GetRendererOutputSize(_renderer, &output.x, &output.y) != 0) {
    return false;
  }
  if (!FillShadedTriangles(vertices, indices, scale, output, _shaded)) return false;
  ++_shadedFilled;
  const SDL_Rect& bounds = _shaded.bounds;
  if (bounds.w == 0) return true;
  if (_shadedTexture.Width() < bounds.w || _shadedTexture.Height() < bounds.h) {
    _shadedTexture = Texture::Streaming(_renderer, std::max(bounds.w, _shadedTexture.Width()),
                                        std::max(bounds.h, _shadedTexture.Height()), "shaded triangles");
  }
  const SDL_Rect part{0, 0, bounds.w, bounds.h};
  if (SDL_UpdateTexture(_shadedTexture.Handle(), &part, _shaded.pixels.data(), bounds.w * 4) != 0) {
    throw RenderError(std::string("cannot fill the texture of shaded triangles: ") + SDL_GetError());
  }
  Copy(_shadedTexture, &part, AtOutputPixels(bounds, scale.y), kWhite);
  return true;
}

void Painter::DrawMesh(const MeshView& mesh, Vec2 offset, float scale) {
  _vertexScratch.clear();
  for (const Vertex& v : mesh.vertices) {
    _vertexScratch.push_back(
        {{v.position.x * scale - offset.x, v.position.y * scale - offset.y}, ToSdlColor(v.color), {v.uv.x, v.uv.y}});
  }
  DrawGeometry(nullptr, _vertexScratch, mesh.indices);
}

void Painter::DrawComposite(std::span<const MeshView> meshes) {
  if (meshes.empty() || meshes.front().vertices.empty()) return;
  for (const MeshView& mesh : meshes) _digest.Add('G', mesh.vertices, mesh.indices);
  if (!_drawing) return;
  Flush();
  auto drawEach = [&] {
    for (const MeshView& mesh : meshes) DrawMesh(mesh, {}, 1.0f);
  };
  // A GPU fills triangles as fast as it copies.
  if (!_software) {
    drawEach();
    return;
  }
  // In output pixels.
  const float scale = OutputScale();
  Vec2 low = meshes.front().vertices.front().position * scale, high = low;
  for (const MeshView& mesh : meshes) {
    for (const Vertex& v : mesh.vertices) {
      low = {std::min(low.x, v.position.x * scale), std::min(low.y, v.position.y * scale)};
      high = {std::max(high.x, v.position.x * scale), std::max(high.y, v.position.y * scale)};
    }
  }
  if (!(high.x - low.x < ShapeTextures::kMaxRectSide && high.y - low.y < ShapeTextures::kMaxRectSide)) {
    drawEach();
    return;
  }
  // Whole pixels, so that the meshes lie on the texture's pixels as they would on the screen's.
  const int x = static_cast<int>(std::floor(low.x)), y = static_cast<int>(std::floor(low.y));
  const int width = static_cast<int>(std::ceil(high.x)) + 1 - x, height = static_cast<int>(std::ceil(high.y)) + 1 - y;
  FrameDigest key;
  key.Add(width, height);
  for (const MeshView& mesh : meshes) {
    key.Add(mesh.vertices.size(), mesh.indices);
    for (const Vertex& v : mesh.vertices) {
      key.Add(v.position.x * scale - static_cast<float>(x), v.position.y * scale - static_cast<float>(y), v.color);
    }
  }
  const Texture* texture = _composites.Find(key.Value());
  if (texture == nullptr) {
    // Until the meshes are drawn at the same place in two frames in a row, they are drawn as they
    // are: a texture pays only for shapes that stay, not for each step of one that moves or grows,
    // nor for a screen's first frame.
    const std::uint64_t* seen = _compositesSeen.Find(key.Value());
    if (seen == nullptr || *seen + 1 != _frame) {
      _compositesSeen.Insert(key.Value(), _frame);
      drawEach();
      return;
    }
    texture = &_composites.Insert(key.Value(), MakeComposite(meshes, x, y, width, height));
  }
  Copy(*texture, nullptr, AtOutputPixels({x, y, width, height}, scale), kWhite);
}

Texture Painter::MakeComposite(std::span<const MeshView> meshes, int x, int y, int width, int height) {
  const float scale = OutputScale();
  Texture texture = Texture::Target(_renderer, width, height, "a composite of meshes");
  ++_compositesMade;
  if (SDL_SetRenderTarget(_renderer, texture.Handle()) != 0) {
    throw RenderError(std::string("cannot draw into a texture: ") + SDL_GetError());
  }
  try {
    // Clear in the first mesh's colour: blended over that, its partly covered pixels keep their
    // colour and take its coverage as alpha, which the copy then blends as drawing would have.
    SDL_Color first = ToSdlColor(meshes.front().vertices.front().color);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, first.r, first.g, first.b, 0);
    SDL_RenderClear(_renderer);
    for (const MeshView& mesh : meshes) DrawMesh(mesh, {static_cast<float>(x), static_cast<float>(y)}, scale);
  } catch (...) {
    SDL_SetRenderTarget(_renderer, nullptr);
    throw;
  }
  // Back to the window, with its viewport, scale and clip as they were.
  SDL_SetRenderTarget(_renderer, nullptr);
  return texture;
}

void Painter::DrawGeometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, std::span<const int> indices) {
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);  // untextured meshes blend by the draw mode
  if (texture != nullptr) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  int result = SDL_RenderGeometry(_renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                                  indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
  if (result != 0) throw RenderError(std::string("cannot draw geometry: ") + SDL_GetError());
}

void Painter::Text(std::string_view text, Vec2 position, const TextStyle& style) {
  if (text.empty() || style.color.a <= 0.0f || style.size <= 0.0f) return;
  _digest.Add('X', text, position, style.size, style.color, style.weight, style.anchor);
  if (!_drawing) return;
  float scale = OutputScale();
  // Rendered at the output size so glyphs are not resampled.
  const Texture* texture =
      _text.Get(text, style.weight, std::max(1, static_cast<int>(std::lround(style.size * scale))), PackRgb(style.color));
  if (texture == nullptr) return;
  Vec2 size = Vec2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height())) / scale;
  Vec2 anchor = AnchorFraction(style.anchor);
  Vec2 topLeft{position.x - size.x * anchor.x, position.y - size.y * anchor.y};
  // The texture carries the colour; only alpha is modulated.
  Copy(*texture, nullptr, PixelAligned(topLeft, texture->Width(), texture->Height(), scale),
       kWhite.WithAlpha(style.color.a));
}

void Painter::SetClip(const Rect* clip) {
  _digest.Add('C', clip != nullptr, clip != nullptr ? *clip : Rect{});
  if (!_drawing) return;
  Flush();
  if (clip == nullptr) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    return;
  }
  int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
  int x1 = static_cast<int>(std::ceil(clip->x + clip->width)), y1 = static_cast<int>(std::ceil(clip->y + clip->height));
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  SDL_RenderSetClipRect(_renderer, &r);
}

Vec2 Painter::MeasureText(std::string_view text, float size, FontWeight weight) {
  if (size <= 0.0f) return {};
  float scale = OutputScale();
  TextExtent extent = _text.Measure(text, weight, std::max(1, static_cast<int>(std::lround(size * scale))));
  return Vec2(static_cast<float>(extent.width), static_cast<float>(extent.height)) / scale;
}

}  // namespace Kiln
