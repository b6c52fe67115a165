#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <SDL.h>

namespace Kiln {

// ARGB pixels (0xAARRGGBB) of a rectangle of the output, row by row; zero where nothing is drawn.
struct PixelPatch {
  SDL_Rect bounds{};
  std::vector<std::uint32_t> pixels;
};

// Fills vertex-coloured triangles (SDL vertices in logical pixels, scaled by `scale` into output
// pixels) into `patch`, within the output rectangle (0, 0) to `limit`, pixel for pixel as SDL's
// software renderer fills blended triangles: corners cut to whole output pixels, pixel centres
// sampled against half-pixel fixed point, shared edges given to one side by the top-left rule,
// and channels interpolated by integer barycentric weights. Blending the patch over the frame
// then gives what drawing the triangles one by one would.
//
// `indices` are vertex triplets (consecutive vertices without them) and must be in range. Returns
// false, with `patch` undefined, when two triangles cover the same pixel (drawn one by one, that
// pixel would be blended twice) or a triangle is too large for 32-bit steps (over ten thousand
// pixels across, where SDL's own arithmetic overflows) or lies half a million pixels out.
bool FillShadedTriangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices, SDL_FPoint scale,
                         SDL_Point limit, PixelPatch& patch);

}  // namespace Kiln
