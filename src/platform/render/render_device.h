#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/vector_math.h"
#include "platform/render/color.h"
#include "platform/render/painter.h"

struct SDL_Renderer;
struct SDL_Window;

namespace Kiln {

struct RenderOptions {
  // Offscreen video driver and the software renderer, without vsync: tests, screenshots, CI.
  bool headless = false;
  std::string title = "chainburst";
  int windowWidth = 540;
  int windowHeight = 960;
  // The coordinate space everything is drawn in; SDL scales (and letterboxes) it to the window.
  int logicalWidth = 720;
  int logicalHeight = 1280;
  std::filesystem::path regularFont = CB_ASSETS_DIR "/fonts/DejaVuSans.ttf";
  std::filesystem::path boldFont = CB_ASSETS_DIR "/fonts/DejaVuSans-Bold.ttf";
  std::size_t textCacheCapacity = 256;
  std::size_t discCacheCapacity = 256;
  std::size_t roundedRectCacheCapacity = 64;
};

// Pixels read back from the render target, rows top to bottom, 4 bytes each (r, g, b, a).
struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Color At(int x, int y) const;
};

// The window, its renderer and the painter that draws on it.
class RenderDevice {
 public:
  // Throws RenderError naming SDL's error when video, the window or the renderer cannot start,
  // or naming the font file that cannot be read.
  static std::unique_ptr<RenderDevice> Create(const RenderOptions& options);
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // Clears the output to `clear`, unless the frame's first drawing covers the logical screen with
  // opaque pixels (`screenCovered`) and the output is the logical screen: clearing would then only
  // write pixels about to be replaced.
  void BeginFrame(Color clear, bool screenCovered = false);
  void Present();
  // The current frame in output pixels; call after drawing and before Present (slow: not per frame).
  PixelBuffer ReadPixels() const;
  // Writes the current frame as a PNG; throws RenderError naming the file when it cannot.
  void SaveScreenshot(const std::filesystem::path& file) const;
  Texture LoadTexture(const std::filesystem::path& file) const;

  Painter& Paint() { return *_painter; }
  Vec2 LogicalSize() const { return {static_cast<float>(_logicalWidth), static_cast<float>(_logicalHeight)}; }
  bool Headless() const { return _headless; }
  SDL_Renderer* Renderer() const { return _renderer; }
  SDL_Window* Window() const { return _window; }

 private:
  explicit RenderDevice(const RenderOptions& options);
  void Release() noexcept;

  bool _headless;
  int _logicalWidth;
  int _logicalHeight;
  bool _videoStarted = false;
  bool _ttfStarted = false;
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<Painter> _painter;
};

}  // namespace Kiln
