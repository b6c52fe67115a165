#include "platform/render/render_system.h"

#include <algorithm>
#include <tuple>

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
}

RenderSystem::~RenderSystem() {
  _loop.RemoveHook(_hook);
  Screen::SetSize(Screen::kDefaultSize);
}

void RenderSystem::RequestScreenshot(std::filesystem::path file) { _screenshots.push_back(std::move(file)); }

void RenderSystem::CollectRenderers() {
  // Each renderer's place is worked out once, not at every comparison of the sort.
  _sortKeys.clear();
  for (Renderer* renderer : LiveRegistry<Renderer>::All()) {
    if (renderer->IsActiveAndEnabled() && !renderer->Owner().IsDestroyed()) {
      _sortKeys.push_back({renderer->SortingLayerValue(), renderer->sortingOrder, renderer->CreationIndex(), renderer});
    }
  }
  std::sort(_sortKeys.begin(), _sortKeys.end(), [](const SortKey& a, const SortKey& b) {
    return std::tie(a.layer, a.order, a.creation) < std::tie(b.layer, b.order, b.creation);
  });
  _drawList.clear();
  for (const SortKey& key : _sortKeys) _drawList.push_back(key.renderer);
}

void RenderSystem::DrawFrame() {
  Screen::SetSize(_device->LogicalSize());
  _device->BeginFrame(kBlack);
  Painter& painter = _device->Paint();
  Camera* camera = Camera::Main();
  CollectRenderers();
  if (camera != nullptr) {
    camera->DrawBackground(painter);
    Camera2D view = camera->DrawnView();
    DrawContext context{painter, view, _loop.Time().time};
    for (Renderer* renderer : _drawList) renderer->Draw(context);
  }
  if (_overlay) _overlay(painter);
  painter.Flush();
  ++_framesDrawn;
}

PixelBuffer RenderSystem::Capture() {
  DrawFrame();
  return _device->ReadPixels();
}

void RenderSystem::RenderPhase() {
  if (Headless() && _screenshots.empty()) return;
  DrawFrame();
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
  _device->Present();
}

}  // namespace Kiln
