/*
 * Gives render tests a headless device and a color comparison that allows for small rounding
 * differences.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/render_device.h"

namespace RenderTest {

// A headless device whose window is as large as its logical size, so logical pixels are output pixels.
inline std::unique_ptr<Kiln::RenderDevice> MakeDevice(int width = 200, int height = 200) {
  Kiln::RenderOptions options;
  options.headless = true;
  // Window and logical width come from one argument, so no scale can slip in between the
  // coordinates a test draws at and the pixels it reads.
  options.windowWidth = options.logicalWidth = width;
  options.windowHeight = options.logicalHeight = height;
  return Kiln::RenderDevice::Create(options);
}

inline ::testing::AssertionResult ColorNear(const Kiln::Color& actual, const Kiln::Color& expected,
                                            float tolerance = 3.0f / 255.0f) {
  // The worst of the four channels decides, alpha included. With the default of 3/255 (about
  // 0.0118), 0.500 against 0.510 passes and 0.500 against 0.515 fails.
  float d = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g), std::abs(actual.b - expected.b),
                      std::abs(actual.a - expected.a)});
  if (d <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
                                       << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                       << ", " << expected.a << ")";
}

}  // namespace RenderTest
