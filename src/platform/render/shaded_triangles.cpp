#include "platform/render/shaded_triangles.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace Kiln {
namespace {

// Corners are in half pixels, as SDL keeps them; a pixel's centre lies at an odd coordinate.
constexpr int kFixedBits = 1;
// A pixel's channels are stepped in 32 bits, with remainders below the triangle's doubled area.
constexpr std::int64_t kMaxArea = std::int64_t{1} << 30;
// Corners farther out (half a million pixels) would take the weights' products out of 64 bits.
constexpr std::int64_t kMaxCoordinate = std::int64_t{1} << 20;

struct Corner {
  std::int64_t x, y;
  SDL_Color color;
};

// (b - a) x (c - a): twice the signed area of the triangle a b c, in fixed point squared.
std::int64_t Cross(const Corner& a, const Corner& b, std::int64_t cx, std::int64_t cy) {
  return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// Whether the edge from a to b is a top or a left edge, whose pixels the triangle owns.
bool IsTopLeft(const Corner& a, const Corner& b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// The output pixels a triangle's sampling covers: from its lowest corner up to, not including,
// its highest, cut to the limit. Empty when it lies outside.
SDL_Rect Extent(const Corner& a, const Corner& b, const Corner& c, SDL_Point limit) {
  const std::int64_t minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
  const std::int64_t minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
  const std::int64_t x0 = std::max<std::int64_t>(minX >> kFixedBits, 0);
  const std::int64_t y0 = std::max<std::int64_t>(minY >> kFixedBits, 0);
  const std::int64_t x1 = std::min<std::int64_t>((minX >> kFixedBits) + ((maxX - minX) >> kFixedBits), limit.x);
  const std::int64_t y1 = std::min<std::int64_t>((minY >> kFixedBits) + ((maxY - minY) >> kFixedBits), limit.y);
  if (x1 <= x0 || y1 <= y0) return {};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

// floor(n / d) for |n| < 2^53 and d > 0: a multiplication by the reciprocal, cut towards zero, is
// a few off at most.
struct Divider {
  explicit Divider(std::int64_t d) : divisor(d), inverse(1.0 / static_cast<double>(d)) {}
  std::int64_t operator()(std::int64_t n) const {
    std::int64_t q = static_cast<std::int64_t>(static_cast<double>(n) * inverse);
    while (q * divisor > n) --q;
    while ((q + 1) * divisor <= n) ++q;
    return q;
  }
  std::int64_t divisor;
  double inverse;
};

// A pixel's four channels in 32-bit lanes, added and compared all at once (GCC's and Clang's
// vector extension), in the order of an ARGB8888 pixel's bytes in memory.
using Lanes = std::int32_t __attribute__((vector_size(16)));
using UnsignedLanes = std::uint32_t __attribute__((vector_size(16)));
using LaneBytes = std::uint8_t __attribute__((vector_size(4)));
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
constexpr int kLane[4] = {kLittleEndian ? 2 : 1, kLittleEndian ? 1 : 2, kLittleEndian ? 0 : 3,
                          kLittleEndian ? 3 : 0};  // of red, green, blue, alpha

// Numbers n / d, for four channels at once, as whole quotients and remainders (0 <= r < d): a
// number that grows by a fixed step is stepped with additions and a carry, no division. Outside a
// triangle a quotient may leave 32 bits; it is kept modulo 2^32, which is exact again inside,
// where it is a channel's value.
struct Fractions {
  UnsignedLanes quotient;
  Lanes remainder;

  Fractions(const std::int64_t (&n)[4], const Divider& divide) {
    for (int i = 0; i < 4; ++i) {
      const std::int64_t q = divide(n[i]);
      quotient[i] = static_cast<std::uint32_t>(q);
      remainder[i] = static_cast<std::int32_t>(n[i] - q * divide.divisor);
    }
  }
  void Add(const Fractions& step, const Lanes& divisor) {
    quotient += step.quotient;
    remainder += step.remainder;
    const Lanes carried = remainder >= divisor;  // -1 in the lanes that carry
    remainder -= divisor & carried;
    quotient -= std::bit_cast<UnsignedLanes>(carried);
  }
  void Subtract(const Fractions& step, const Lanes& divisor) {
    quotient -= step.quotient;
    remainder -= step.remainder;
    const Lanes borrowed = remainder < Lanes{};  // -1 in the lanes that borrow
    remainder += divisor & borrowed;
    quotient += std::bit_cast<UnsignedLanes>(borrowed);
  }
  std::uint32_t Pixel() const {
    const LaneBytes bytes = __builtin_convertvector(quotient, LaneBytes);
    std::uint32_t pixel;
    std::memcpy(&pixel, &bytes, sizeof pixel);
    return pixel;
  }
};

// floor(n / d) of one number that grows by a fixed step, as quotient and remainder.
struct Fraction {
  std::int64_t quotient, remainder, divisor, stepQuotient, stepRemainder;

  Fraction(std::int64_t n, std::int64_t step, std::int64_t d) : divisor(d) {
    const Divider divide(d);
    quotient = divide(n);
    remainder = n - quotient * d;
    stepQuotient = divide(step);
    stepRemainder = step - stepQuotient * d;
  }
  void Step() {
    quotient += stepQuotient;
    remainder += stepRemainder;
    if (remainder >= divisor) {
      remainder -= divisor;
      ++quotient;
    }
  }
};

// The pixels of a row on the inner side of one edge: those x where v + x * dx >= 0, with v the
// edge's weight (less its bias) at the row's first pixel, which grows by dy a row down.
class EdgeSide {
 public:
  EdgeSide(std::int64_t v, std::int64_t dx, std::int64_t dy)
      : _dx(dx),
        // dx > 0: x >= ceil(-v / dx); dx < 0: x <= floor(v / -dx); dx = 0: v itself, which must
        // not be negative.
        _bound(dx > 0 ? Fraction(-v + dx - 1, -dy, dx) : Fraction(v, dy, dx < 0 ? -dx : 1)) {}
  // Narrows [first, last) to the inner side.
  void Narrow(std::int64_t& first, std::int64_t& last) const {
    if (_dx > 0) {
      first = std::max(first, _bound.quotient);
    } else if (_dx < 0) {
      last = std::min(last, _bound.quotient + 1);
    } else if (_bound.quotient < 0) {
      last = first;
    }
  }
  void NextRow() { _bound.Step(); }

 private:
  std::int64_t _dx;
  Fraction _bound;
};

// Fills one triangle into the patch; false when it meets a pixel already filled.
bool FillTriangle(const Corner& d0, const Corner& d1, const Corner& d2, const SDL_Rect& extent, PixelPatch& patch) {
  std::int64_t area = Cross(d0, d1, d2.x, d2.y);
  const bool clockwise = area > 0;
  area = std::abs(area);
  const int sign = clockwise ? 1 : -1;
  // Each corner's weight at the centre of the extent's first pixel, and how it changes a pixel to
  // the right and a pixel down.
  const std::int64_t pixel = std::int64_t{1} << kFixedBits;
  const std::int64_t dx[3] = {sign * (d1.y - d2.y) * pixel, sign * (d2.y - d0.y) * pixel, sign * (d0.y - d1.y) * pixel};
  const std::int64_t dy[3] = {sign * (d2.x - d1.x) * pixel, sign * (d0.x - d2.x) * pixel, sign * (d1.x - d0.x) * pixel};
  const std::int64_t px = (std::int64_t{extent.x} << kFixedBits) + pixel / 2;
  const std::int64_t py = (std::int64_t{extent.y} << kFixedBits) + pixel / 2;
  const std::int64_t origin[3] = {sign * Cross(d1, d2, px, py), sign * Cross(d2, d0, px, py), sign * Cross(d0, d1, px, py)};
  // A pixel on an edge that is not top or left belongs to the neighbouring triangle.
  const std::int64_t bias[3] = {IsTopLeft(d1, d2, clockwise) ? 0 : -1, IsTopLeft(d2, d0, clockwise) ? 0 : -1,
                                IsTopLeft(d0, d1, clockwise) ? 0 : -1};
  EdgeSide sides[3] = {{origin[0] + bias[0], dx[0], dy[0]}, {origin[1] + bias[1], dx[1], dy[1]},
                       {origin[2] + bias[2], dx[2], dy[2]}};

  // Each corner's channels, by lane.
  std::int64_t values[3][4];
  for (int k = 0; k < 3; ++k) {
    const SDL_Color& color = (k == 0 ? d0 : k == 1 ? d1 : d2).color;
    values[k][kLane[0]] = color.r;
    values[k][kLane[1]] = color.g;
    values[k][kLane[2]] = color.b;
    values[k][kLane[3]] = color.a;
  }
  // A channel is the corners' values weighted by their weights, divided by the area, cut down to a
  // whole number.
  const Divider divide(area);
  auto weighted = [&](const std::int64_t (&w)[3]) {
    std::int64_t n[4];
    for (int i = 0; i < 4; ++i) n[i] = w[0] * values[0][i] + w[1] * values[1][i] + w[2] * values[2][i];
    return Fractions(n, divide);
  };
  const Fractions perPixel = weighted(dx), perRow = weighted(dy);
  const Lanes divisor = {static_cast<std::int32_t>(area), static_cast<std::int32_t>(area),
                         static_cast<std::int32_t>(area), static_cast<std::int32_t>(area)};
  // The channels at pixel `startX` of the current row: moved to each row's first inner pixel.
  Fractions start = weighted(origin);
  std::int64_t startX = 0;

  for (int y = 0; y < extent.h; ++y) {
    std::int64_t first = 0, last = extent.w;
    for (const EdgeSide& side : sides) side.Narrow(first, last);
    if (first < last) {
      for (; startX < first; ++startX) start.Add(perPixel, divisor);
      for (; startX > first; --startX) start.Subtract(perPixel, divisor);
      Fractions channels = start;
      std::uint32_t* out = patch.pixels.data() +
                           static_cast<std::size_t>(extent.y + y - patch.bounds.y) * patch.bounds.w +
                           (extent.x - patch.bounds.x);
      for (std::int64_t x = first; x < last; ++x) {
        if (out[x] != 0) return false;
        out[x] = channels.Pixel();
        channels.Add(perPixel, divisor);
      }
    }
    for (EdgeSide& side : sides) side.NextRow();
    start.Add(perRow, divisor);
  }
  return true;
}

}  // namespace

bool FillShadedTriangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices, SDL_FPoint scale,
                         SDL_Point limit, PixelPatch& patch) {
  const std::size_t count = indices.empty() ? vertices.size() : indices.size();
  auto corner = [&](std::size_t i) {
    const SDL_Vertex& v = vertices[indices.empty() ? i : static_cast<std::size_t>(indices[i])];
    // Cut towards zero to whole output pixels, then into fixed point.
    return Corner{std::int64_t{static_cast<int>(v.position.x * scale.x)} << kFixedBits,
                  std::int64_t{static_cast<int>(v.position.y * scale.y)} << kFixedBits, v.color};
  };

  // The patch spans every triangle that has an area and lies within the limit.
  SDL_Rect bounds{};
  for (std::size_t i = 0; i + 2 < count; i += 3) {
    const Corner d0 = corner(i), d1 = corner(i + 1), d2 = corner(i + 2);
    for (const Corner& d : {d0, d1, d2}) {
      if (std::abs(d.x) >= kMaxCoordinate || std::abs(d.y) >= kMaxCoordinate) return false;
    }
    const std::int64_t area = Cross(d0, d1, d2.x, d2.y);
    if (area == 0) continue;
    if (std::abs(area) >= kMaxArea) return false;
    const SDL_Rect extent = Extent(d0, d1, d2, limit);
    if (extent.w > 0) SDL_UnionRect(&bounds, &extent, &bounds);
  }
  patch.bounds = bounds;
  patch.pixels.assign(static_cast<std::size_t>(bounds.w) * static_cast<std::size_t>(bounds.h), 0);

  for (std::size_t i = 0; i + 2 < count; i += 3) {
    const Corner d0 = corner(i), d1 = corner(i + 1), d2 = corner(i + 2);
    if (Cross(d0, d1, d2.x, d2.y) == 0) continue;
    const SDL_Rect extent = Extent(d0, d1, d2, limit);
    if (extent.w > 0 && !FillTriangle(d0, d1, d2, extent, patch)) return false;
  }
  return true;
}

}  // namespace Kiln
