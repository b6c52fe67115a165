/*
 * Draws into a render device and reads the result back as pixels or as a PNG, then checks that
 * failures arrive as RenderError with the file path or the cause in the message. A frame runs from
 * BeginFrame through Paint to ReadPixels or SaveScreenshot, with Present last. Devices are
 * headless except in the final test, where a windowed one makes SDL take its driver from the
 * environment.
 */
#include "platform/render/render_device.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/render/render_error.h"
#include "render_test_support.h"
#include "support/temp_dir.h"

namespace Kiln {
namespace {

using RenderTest::ColorNear;
using RenderTest::MakeDevice;

// Expects `action` to throw RenderError whose message contains `needle`.
template <typename Action>
void ExpectRenderErrorNaming(Action action, const std::string& needle) {
  // An action that returns normally records a failure but lets the caller carry on, so loops and
  // clean-up after it still run. Exceptions of another type pass through to the test runner.
  try {
    action();
    ADD_FAILURE() << "no error; expected one naming " << needle;
  } catch (const RenderError& e) {
    EXPECT_NE(std::string(e.what()).find(needle), std::string::npos) << e.what();
  }
}

TEST(RenderDeviceTest, ClearFillsTheFrame) {
  auto device = MakeDevice(64, 48);
  device->BeginFrame(Color::FromHex(0x336699));
  PixelBuffer pixels = device->ReadPixels();
  ASSERT_EQ(pixels.width, 64);
  ASSERT_EQ(pixels.height, 48);
  for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 47}, {63, 47}, {32, 24}}) {
    EXPECT_TRUE(ColorNear(pixels.At(x, y), Color::FromHex(0x336699))) << x << "," << y;
  }
}

TEST(RenderDeviceTest, DefaultsAreThePortraitLogicalSizeScaledIntoTheWindow) {
  RenderOptions options;
  options.headless = true;
  auto device = RenderDevice::Create(options);
  EXPECT_EQ(device->LogicalSize(), Vec2(720.0f, 1280.0f));
  device->BeginFrame(kBlack);
  // The logical lower-right quarter is the window's lower-right quarter (540x960 output).
  device->Paint().FillRect({360.0f, 640.0f, 360.0f, 640.0f}, kWhite);
  PixelBuffer pixels = device->ReadPixels();
  ASSERT_EQ(pixels.width, 540);
  ASSERT_EQ(pixels.height, 960);
  // 720x1280 onto 540x960 is a scale of 0.75, so the corner at (360, 640) lands on pixel (270,
  // 480); the samples lie 5 pixels to either side of it.
  EXPECT_TRUE(ColorNear(pixels.At(275, 485), kWhite));
  EXPECT_TRUE(ColorNear(pixels.At(265, 475), kBlack));
}

TEST(RenderDeviceTest, ScreenshotWritesAPngOfTheFrame) {
  TestSupport::TempDir dir;
  auto device = MakeDevice(80, 60);
  device->BeginFrame(kBlack);
  device->Paint().FillRect({0.0f, 0.0f, 40.0f, 60.0f}, Color::FromHex(0xFF0000));
  // Saved before Present, because SDL treats the back buffer as invalid once it has been
  // presented.
  device->SaveScreenshot(dir / "shot.png");
  device->Present();

  SDL_Surface* loaded = IMG_Load((dir / "shot.png").string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  EXPECT_EQ(loaded->w, 80);
  EXPECT_EQ(loaded->h, 60);
  // RGBA32 puts the bytes in the order R, G, B, A on every platform, whatever format the PNG
  // loaded as, so offsets 0 and 1 are red and green.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  const auto* row = static_cast<const Uint8*>(rgba->pixels) + 30 * rgba->pitch;
  EXPECT_EQ(row[10 * 4 + 0], 255);  // left half red
  EXPECT_EQ(row[10 * 4 + 1], 0);
  EXPECT_EQ(row[70 * 4 + 0], 0);  // right half black
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
}

TEST(RenderDeviceTest, ScreenshotIntoAMissingFolderNamesTheFile) {
  TestSupport::TempDir dir;
  auto device = MakeDevice(16, 16);
  device->BeginFrame(kBlack);
  std::string file = (dir / "no-such-folder" / "shot.png").string();
  ExpectRenderErrorNaming([&] { device->SaveScreenshot(file); }, file);
}

TEST(RenderDeviceTest, MissingOrBrokenFontNamesTheFile) {
  TestSupport::TempDir dir;
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // font is opened.
  std::ofstream(dir / "broken.ttf") << "not a font";
  for (const std::string& file : {(dir / "missing.ttf").string(), (dir / "broken.ttf").string()}) {
    RenderOptions options;
    options.headless = true;
    options.boldFont = file;
    ExpectRenderErrorNaming([&] { RenderDevice::Create(options); }, file);
  }
}

TEST(RenderDeviceTest, MissingOrBrokenTextureNamesTheFile) {
  TestSupport::TempDir dir;
  std::ofstream(dir / "broken.png") << "not an image";
  auto device = MakeDevice(16, 16);
  for (const std::string& file : {(dir / "missing.png").string(), (dir / "broken.png").string()}) {
    ExpectRenderErrorNaming([&] { device->LoadTexture(file); }, file);
  }
}

TEST(RenderDeviceTest, VideoThatCannotStartIsAClearError) {
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  // Copied because setenv may invalidate the pointer from getenv; nullopt keeps an unset variable
  // apart from an empty one.
  std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  RenderOptions options;  // windowed, so the environment picks the driver
  ExpectRenderErrorNaming([&] { RenderDevice::Create(options); }, "SDL video could not start: ");
  if (saved) setenv("SDL_VIDEODRIVER", saved->c_str(), 1); else unsetenv("SDL_VIDEODRIVER");
  // A headless device still starts afterwards.
  EXPECT_NE(MakeDevice(16, 16), nullptr);
}

}  // namespace
}  // namespace Kiln
