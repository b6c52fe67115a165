#pragma once

namespace Kiln {

// A window's place on the desktop, in the display's pixels.
struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const WindowRect&) const = default;
};

// The window of `width` x `height` fitted into `usable` (the display's bounds less its panels):
// scaled down as a whole when it does not fit, so its aspect stays, never scaled up, and centred
// there.
WindowRect FitWindow(WindowRect usable, int width, int height);

}  // namespace Kiln
