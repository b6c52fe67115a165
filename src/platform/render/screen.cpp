/*
 * Validates the shared screen size and bottom inset before storing them.
 */
#include "platform/render/screen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Kiln {

void Screen::SetSize(Vec2 size) {
  if (!(size.x > 0.0f && size.y > 0.0f && std::isfinite(size.x) && std::isfinite(size.y))) {
    throw std::invalid_argument("screen size must be positive, got " + std::to_string(size.x) + " x " +
                                std::to_string(size.y));
  }
  _size = size;
}

void Screen::SetBottomInset(float pixels) {
  // NaN is tested first because std::clamp would let it through; a height of 1280 allows at most
  // 640.
  _bottomInset = std::isnan(pixels) ? 0.0f : std::clamp(pixels, 0.0f, _size.y / 2.0f);
}

}  // namespace Kiln
