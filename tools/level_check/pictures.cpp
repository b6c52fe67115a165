/*
 * Turns frames and per-level percentages into image files, and shrinks frames by averaging on the
 * CPU. Both drawing functions follow the same path: work out the picture's size, create an
 * offscreen device for it, begin a frame, paint in pixel coordinates and save the screenshot last.
 * The sheet also passes each pixel buffer through an SDL surface into a texture before drawing it.
 * No state outlives a call, since each picture gets its own device.
 */
#include "pictures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/render/render_error.h"
#include "platform/render/texture.h"

namespace LevelTool {
namespace {

using Kiln::Color;
using Kiln::Rect;
using Kiln::Vec2;

constexpr Color kBackground = Color::FromHex(0x1B2142);
constexpr Color kInk = Color::FromHex(0xF4EBDD);
constexpr Color kMutedInk = Color::FromHex(0x8A91B0);
constexpr Color kBar = Color::FromHex(0x46D39A);
constexpr Color kLimit = Color::FromHex(0xFF5E7E);

// An offscreen device whose logical size is the picture's.
std::unique_ptr<Kiln::RenderDevice> Device(int width, int height) {
  Kiln::RenderOptions options;
  options.headless = true;
  options.windowWidth = options.logicalWidth = width;
  options.windowHeight = options.logicalHeight = height;
  return Kiln::RenderDevice::Create(options);
}

Kiln::Texture Upload(Kiln::RenderDevice& device, const Kiln::PixelBuffer& pixels) {
  // SDL borrows the buffer here instead of copying it, so the pixels must stay alive until the
  // surface is freed. The const_cast is needed only because SDL takes a mutable pointer. Rows are
  // tightly packed, four bytes per pixel, which gives the pitch of width * 4.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.rgba.data()), pixels.width, pixels.height, 32,
                                         pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) throw Kiln::RenderError(std::string("cannot hold a level's frame: ") + SDL_GetError());
  Kiln::Texture texture = Kiln::Texture::FromSurface(device.Renderer(), surface, "a level's frame");
  // Frees only the surface header; the pixel memory still belongs to the caller's buffer.
  SDL_FreeSurface(surface);
  return texture;
}

Kiln::TextStyle Style(float size, Color color, Kiln::TextAnchor anchor) {
  Kiln::TextStyle style;
  style.size = size;
  style.color = color;
  style.anchor = anchor;
  return style;
}

}  // namespace

// The factor must be at least 1, as it is a divisor. Division rounds down, so leftover columns and
// rows at the right and bottom are dropped: a width of 1283 with factor 4 gives 320, and the last
// 3 columns are never read.
Kiln::PixelBuffer Shrink(const Kiln::PixelBuffer& frame, int factor) {
  Kiln::PixelBuffer small;
  small.width = frame.width / factor;
  small.height = frame.height / factor;
  small.rgba.resize(static_cast<size_t>(small.width) * small.height * 4);
  for (int y = 0; y < small.height; ++y) {
    for (int x = 0; x < small.width; ++x) {
      for (int channel = 0; channel < 4; ++channel) {
        int sum = 0;
        for (int dy = 0; dy < factor; ++dy) {
          for (int dx = 0; dx < factor; ++dx) {
            sum += frame.rgba[(static_cast<size_t>(y * factor + dy) * frame.width + x * factor + dx) * 4 + channel];
          }
        }
        // The mean is truncated, not rounded: with factor 2, a sum of 1019 gives 254.
        small.rgba[(static_cast<size_t>(y) * small.width + x) * 4 + channel] = static_cast<uint8_t>(sum / (factor * factor));
      }
    }
  }
  return small;
}

void DrawSheet(const std::vector<Kiln::PixelBuffer>& frames, const std::filesystem::path& file) {
  constexpr int kColumns = 10;
  constexpr float kGap = 12.0f;
  constexpr float kLabel = 30.0f;
  // The first frame sets the cell size for the whole sheet, so a frame of another size is
  // stretched to fit. An empty list falls back to a 1 x 1 cell, which keeps the picture's size
  // positive.
  const float cellWidth = frames.empty() ? 1.0f : static_cast<float>(frames.front().width);
  const float cellHeight = frames.empty() ? 1.0f : static_cast<float>(frames.front().height);
  const int columns = std::min<int>(kColumns, std::max<int>(1, static_cast<int>(frames.size())));
  // Rounds up so a partly filled row counts: 23 frames give (23 + 9) / 10 = 3 rows.
  const int rows = (static_cast<int>(frames.size()) + kColumns - 1) / kColumns;
  auto device = Device(static_cast<int>(kGap + columns * (cellWidth + kGap)),
                       static_cast<int>(kGap + std::max(rows, 1) * (cellHeight + kLabel + kGap)));
  device->BeginFrame(kBackground);
  Kiln::Painter& paint = device->Paint();
  for (size_t i = 0; i < frames.size(); ++i) {
    const float x = kGap + static_cast<float>(i % kColumns) * (cellWidth + kGap);
    const float y = kGap + static_cast<float>(i / kColumns) * (cellHeight + kLabel + kGap);
    paint.Text("Level " + std::to_string(i + 1), {x + cellWidth / 2, y + kLabel / 2},
               Style(20.0f, kInk, Kiln::TextAnchor::MiddleCenter));
    Kiln::Texture frame = Upload(*device, frames[i]);
    paint.DrawTexture(frame, {x, y + kLabel, cellWidth, cellHeight});
  }
  device->SaveScreenshot(file);
}

void DrawCurve(const std::vector<double>& percents, const std::filesystem::path& file) {
  constexpr float kWidth = 1280.0f, kHeight = 640.0f;
  constexpr float kLeft = 90.0f, kRight = 30.0f, kTop = 60.0f, kBottom = 70.0f;
  // Decades from 0.1 % to 100 %: a 1 % level stands as clearly as a 30 % one.
  constexpr double kMinPercent = 0.1, kMaxPercent = 100.0;
  auto device = Device(static_cast<int>(kWidth), static_cast<int>(kHeight));
  device->BeginFrame(kBackground);
  Kiln::Painter& paint = device->Paint();
  const Rect plot{kLeft, kTop, kWidth - kLeft - kRight, kHeight - kTop - kBottom};
  // Maps a percentage to a height in the plot, with larger values nearer the top. Clamping keeps
  // zero away from the logarithm and holds every result inside the plot. For 1 %, the share is
  // log10(10) / log10(1000) = 1/3, so y is 60 + 510 * 2/3 = 400.
  auto yOf = [&](double percent) {
    const double clamped = std::clamp(percent, kMinPercent, kMaxPercent);
    const double share = std::log10(clamped / kMinPercent) / std::log10(kMaxPercent / kMinPercent);
    return plot.y + plot.height * static_cast<float>(1.0 - share);
  };
  paint.Text("Difficulty: share of the grid's drags that win with all five seeds", {kWidth / 2, kTop / 2},
             Style(24.0f, kInk, Kiln::TextAnchor::MiddleCenter));
  for (double mark : {0.1, 0.3, 1.0, 3.0, 10.0, 30.0, 100.0}) {
    const float y = yOf(mark);
    paint.DrawLine({plot.x, y}, {plot.x + plot.width, y}, 1.0f, kMutedInk.WithAlpha(0.4f));
    char text[16];
    std::snprintf(text, sizeof text, mark < 1.0 ? "%.1f %%" : "%.0f %%", mark);
    paint.Text(text, {plot.x - 10.0f, y}, Style(18.0f, kMutedInk, Kiln::TextAnchor::MiddleRight));
  }
  // At least one slot, so an empty list does not divide by zero below.
  const size_t count = std::max<size_t>(percents.size(), 1);
  const float slot = plot.width / static_cast<float>(count);
  // Bars take 70 % of their slot but stay at least 2 pixels wide: 40 levels give slots of 1160 /
  // 40 = 29 and bars of about 20.
  const float barWidth = std::max(2.0f, slot * 0.7f);
  for (size_t i = 0; i < percents.size(); ++i) {
    const float x = plot.x + slot * static_cast<float>(i) + (slot - barWidth) / 2;
    const float top = yOf(percents[i]);
    paint.FillRect({x, top, barWidth, plot.y + plot.height - top}, percents[i] > 0.0 ? kBar : kLimit);
    // Up to 20 levels are all numbered; beyond that only 1, 5, 10, 15 and so on, so the numbers
    // don't crowd.
    const bool labelled = i == 0 || (i + 1) % 5 == 0 || percents.size() <= 20;
    if (labelled) {
      paint.Text(std::to_string(i + 1), {x + barWidth / 2, plot.y + plot.height + 8.0f},
                 Style(16.0f, kInk, Kiln::TextAnchor::UpperCenter));
    }
  }
  // The limits: at most 10 % from the tenth level on, at most 1 % on the last.
  if (percents.size() >= 10) {
    // Nine slots in is the left edge of the tenth level's slot, as levels count from 1 and slots
    // from 0.
    const float from = plot.x + slot * 9.0f;
    paint.DrawLine({from, yOf(10.0)}, {plot.x + plot.width, yOf(10.0)}, 2.0f, kLimit);
  }
  const float last = plot.x + slot * static_cast<float>(count - 1);
  paint.DrawLine({last, yOf(1.0)}, {last + slot, yOf(1.0)}, 3.0f, kLimit);
  // The axes come after the bars and limits so that they lie on top.
  paint.DrawLine({plot.x, plot.y + plot.height}, {plot.x + plot.width, plot.y + plot.height}, 2.0f, kInk);
  paint.DrawLine({plot.x, plot.y}, {plot.x, plot.y + plot.height}, 2.0f, kInk);
  paint.Text("level", {plot.x + plot.width / 2, kHeight - 22.0f}, Style(18.0f, kMutedInk, Kiln::TextAnchor::MiddleCenter));
  device->SaveScreenshot(file);
}

}  // namespace LevelTool
