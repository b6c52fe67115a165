#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/render/draw_order.h"
#include "platform/render/render_device.h"

union SDL_Event;

namespace Kiln {

class Renderer;

// Draws the world once per frame in the loop's Render phase: the main camera's background, every
// live renderer (by sorting layer, then order, then creation), then the overlay (the interface),
// then presents. A frame that would look like the one on screen is neither drawn nor presented
// (unless the window was exposed or resized). A headless system draws only frames a screenshot
// is asked for.
class RenderSystem {
 public:
  using Overlay = std::function<void(Painter&)>;

  // Opens the device (throws RenderError when it cannot) and sets Screen::Size() to its logical size.
  RenderSystem(FrameLoop& loop, const RenderOptions& options);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  RenderDevice& Device() { return *_device; }
  bool Headless() const { return _device->Headless(); }

  // Drawn after the world, on top of it.
  void SetOverlay(Overlay overlay) { _overlay = std::move(overlay); }
  // Whether the coming frames change by themselves (motion, loads): such frames are drawn
  // without first working out whether they look like the last one.
  void SetBusyProbe(std::function<bool()> busy) { _busy = std::move(busy); }
  // Whether the last frame's Render phase drew and presented a frame.
  bool DrewLastFrame() const { return _drewLastFrame; }
  // Draws this frame even when headless and writes it as a PNG at the end of the frame. A file
  // that cannot be written is reported in the log as an error.
  void RequestScreenshot(std::filesystem::path file);
  bool ScreenshotPending() const { return !_screenshots.empty(); }

  // Draws the whole frame now, without presenting.
  void DrawFrame();
  // Draws the frame now and reads it back (tests and tools).
  PixelBuffer Capture();
  // The renderers of the last drawn frame, in drawing order (those off the screen left out).
  const std::vector<Renderer*>& LastDrawList() const { return _drawList; }
  uint64_t FramesDrawn() const { return _framesDrawn; }

 private:
  void RenderPhase();
  // The renderers to draw under `view`, in drawing order.
  void CollectRenderers(const Camera2D& view);
  // Everything but the clearing: the background, the renderers, the overlay.
  void DrawScene(Painter& painter);
  // Works the frame out without drawing it: whether it looks like the one last drawn.
  bool LooksLikeLastFrame();
  static int WatchWindow(void* self, SDL_Event* event);

  FrameLoop& _loop;
  std::unique_ptr<RenderDevice> _device;
  Overlay _overlay;
  std::function<bool()> _busy;
  std::uint64_t _drawnDigest = 0;
  bool _mustDraw = true;
  bool _drewLastFrame = false;
  std::vector<std::filesystem::path> _screenshots;
  std::vector<DrawItem> _items;
  DrawOrder _drawOrder;
  std::vector<Renderer*> _drawList;
  uint64_t _framesDrawn = 0;
  FrameLoop::HookId _hook = 0;
};

}  // namespace Kiln
