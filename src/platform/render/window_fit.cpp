/*
 * Computes a centred window rectangle, rounding its size down but keeping at least one pixel each
 * way.
 */
#include "platform/render/window_fit.h"

#include <algorithm>
#include <cmath>

namespace Kiln {

WindowRect FitWindow(WindowRect usable, int width, int height) {
  // For 1000 x 1000 in 1000 x 500 the scale is 0.5, giving 500 x 500 with x moved by 250.
  const double scale = std::min({1.0, static_cast<double>(usable.width) / width, static_cast<double>(usable.height) / height});
  WindowRect window;
  window.width = std::max(1, static_cast<int>(std::floor(width * scale)));
  window.height = std::max(1, static_cast<int>(std::floor(height * scale)));
  window.x = usable.x + (usable.width - window.width) / 2;
  window.y = usable.y + (usable.height - window.height) / 2;
  return window;
}

}  // namespace Kiln
