#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/render/render_device.h"

namespace Kiln {

class Renderer;

// Draws the world once per frame in the loop's Render phase: the main camera's background, every
// live renderer (by sorting layer, then order, then creation), then the overlay (the interface),
// then presents. A headless system draws only frames a screenshot is asked for.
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
  // Draws this frame even when headless and writes it as a PNG at the end of the frame. A file
  // that cannot be written is reported in the log as an error.
  void RequestScreenshot(std::filesystem::path file);
  bool ScreenshotPending() const { return !_screenshots.empty(); }

  // Draws the whole frame now, without presenting.
  void DrawFrame();
  // Draws the frame now and reads it back (tests and tools).
  PixelBuffer Capture();
  // The renderers of the last drawn frame, in drawing order.
  const std::vector<Renderer*>& LastDrawList() const { return _drawList; }
  uint64_t FramesDrawn() const { return _framesDrawn; }

 private:
  // Where a renderer is drawn: by sorting layer, then order, then creation.
  struct SortKey {
    int layer;
    int order;
    uint64_t creation;
    Renderer* renderer;
  };

  void RenderPhase();
  void CollectRenderers();

  FrameLoop& _loop;
  std::unique_ptr<RenderDevice> _device;
  Overlay _overlay;
  std::vector<std::filesystem::path> _screenshots;
  std::vector<SortKey> _sortKeys;
  std::vector<Renderer*> _drawList;
  uint64_t _framesDrawn = 0;
  FrameLoop::HookId _hook = 0;
};

}  // namespace Kiln
