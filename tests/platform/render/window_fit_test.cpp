/*
 * Checks the rectangle chosen for a 540x960 window on usable areas of several sizes: centred in
 * the area, and scaled down where the area is too small.
 */
#include <gtest/gtest.h>

#include "platform/render/window_fit.h"

namespace {

using Kiln::FitWindow;
using Kiln::WindowRect;

TEST(WindowFitTest, TheWindowFitsTheUsableBoundsKeepingItsAspect) {
  struct Case {
    const char* name;
    WindowRect usable;
    WindowRect expected;
  };
  // For the laptop, 740 * 540 / 960 = 416.25 gives a width of 416, and x = (1366 - 416) / 2 = 475.
  const Case cases[] = {
      // A 1366x768 laptop with a 28-pixel panel on top: 740 high, 9:16 kept.
      {"small laptop", {0, 28, 1366, 740}, {475, 28, 416, 740}},
      {"large display", {0, 0, 1920, 1200}, {690, 120, 540, 960}},
      {"second display to the right", {1920, 0, 1080, 1920}, {2190, 480, 540, 960}},
      {"narrow and short", {0, 0, 400, 600}, {31, 0, 337, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowRect window = FitWindow(c.usable, 540, 960);
    EXPECT_EQ(window, c.expected);
    EXPECT_LE(window.y + window.height, c.usable.y + c.usable.height);
    EXPECT_GE(window.y, c.usable.y);
    // Widths are whole pixels, so 337 / 600 = 0.5617 stands for 0.5625.
    EXPECT_NEAR(static_cast<double>(window.width) / window.height, 540.0 / 960.0, 0.005);
  }
}

}  // namespace
