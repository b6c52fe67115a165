/*
 * Presents a frame only when forced to or when its digest differs from the last drawn one.
 * DrawFrame and LooksLikeLastFrame both run DrawScene, the first drawing and storing the painter's
 * digest, the second with drawing off to compare against it. Both must therefore issue the same
 * painter calls for the same world.
 */
#include "platform/render/render_system.h"

#include <SDL.h>

#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/live_registry.h"
#include "platform/render/render_error.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/game_object.h"

namespace Kiln {

RenderSystem::RenderSystem(FrameLoop& loop, const RenderOptions& options)
    : _loop(loop), _device(RenderDevice::Create(options)) {
  Screen::SetSize(_device->LogicalSize());
  _hook = _loop.AddHook(FrameHooks::kRender, [this] { RenderPhase(); });
  SDL_AddEventWatch(&RenderSystem::WatchWindow, this);
}

RenderSystem::~RenderSystem() {
  // The watch and the hook both hold this object's address, so they are removed before its members
  // are destroyed.
  SDL_DelEventWatch(&RenderSystem::WatchWindow, this);
  _loop.RemoveHook(_hook);
  Screen::SetSize(Screen::kDefaultSize);
}

void RenderSystem::RequestScreenshot(std::filesystem::path file) { _screenshots.push_back(std::move(file)); }

void RenderSystem::CollectRenderers(const Camera2D& view) {
  _items.clear();
  for (Renderer* renderer : LiveRegistry<Renderer>::All()) {
    if (renderer->IsActiveAndEnabled() && !renderer->Owner().IsDestroyed()) {
      _items.push_back({renderer->SortingLayerValue(), renderer->sortingOrder, renderer->CreationIndex(), renderer,
                        renderer->Footprint(view)});
    }
  }
  _drawList = _drawOrder.Arrange(_items, Screen::Size());
}

int RenderSystem::WatchWindow(void* self, SDL_Event* event) {
  // What the window showed may be gone: the next frame is drawn whatever it looks like.
  if (event->type == SDL_WINDOWEVENT) static_cast<RenderSystem*>(self)->_mustDraw = true;
  // SDL ignores what an event watch returns; the event stays queued for whoever polls it.
  return 0;
}

void RenderSystem::DrawFrame() {
  Screen::SetSize(_device->LogicalSize());
  const Camera* camera = Camera::Main();
  // Without a camera nothing is known to cover the screen, so the frame is cleared.
  _device->BeginFrame(kBlack, camera != nullptr && camera->OpaqueBackground());
  Painter& painter = _device->Paint();
  painter.ResetDigest();
  DrawScene(painter);
  painter.Flush();
  _drawnDigest = painter.Digest();
  ++_framesDrawn;
}

bool RenderSystem::LooksLikeLastFrame() {
  Screen::SetSize(_device->LogicalSize());
  Painter& painter = _device->Paint();
  painter.ResetDigest();
  painter.SetDrawing(false);
  try {
    DrawScene(painter);
  } catch (...) {
    // Drawing is switched back on even when a renderer or the overlay throws; otherwise later
    // frames would draw nothing.
    painter.SetDrawing(true);
    throw;
  }
  painter.SetDrawing(true);
  return painter.Digest() == _drawnDigest;
}

void RenderSystem::DrawScene(Painter& painter) {
  Camera* camera = Camera::Main();
  // Cleared here because CollectRenderers does not run without a camera, and LastDrawList would
  // keep the previous frame's pointers.
  _drawList.clear();
  if (camera != nullptr) {
    camera->DrawBackground(painter);
    Camera2D view = camera->DrawnView();
    CollectRenderers(view);
    DrawContext context{painter, view, _loop.Time().time};
    for (Renderer* renderer : _drawList) renderer->Draw(context);
  }
  if (_overlay) _overlay(painter);
}

PixelBuffer RenderSystem::Capture() {
  DrawFrame();
  return _device->ReadPixels();
}

void RenderSystem::RenderPhase() {
  _drewLastFrame = false;
  if (Headless() && _screenshots.empty()) return;
  // The exchange comes first so that short-circuiting cannot skip it and leave the flag set. It
  // also precedes drawing, so a window event arriving meanwhile forces the next frame.
  const bool mustDraw = std::exchange(_mustDraw, false) || !_screenshots.empty() || (_busy && _busy());
  if (!mustDraw && LooksLikeLastFrame()) return;
  _drewLastFrame = true;
  DrawFrame();
  // Requests are taken out before writing, so a file that fails is logged once and not retried.
  auto screenshots = std::move(_screenshots);
  _screenshots.clear();
  for (const auto& file : screenshots) {
    try {
      _device->SaveScreenshot(file);
      Log::Info("Screenshot saved to " + file.string());
    } catch (const RenderError& error) {
      Log::Error(std::string("Screenshot not saved: ") + error.what());
    }
  }
  // Comes after the screenshots, because SDL leaves the back buffer's contents undefined once
  // presented.
  _device->Present();
}

}  // namespace Kiln
