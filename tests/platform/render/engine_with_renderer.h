#pragma once

#include <memory>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "support/temp_dir.h"

namespace RenderTest {

// An engine on the stepped clock drawing headless into a 720x1280 target that is as large as its
// logical size, so logical pixels are the pixels read back. Objects go in the persistent scene.
class EngineWithRenderer {
 public:
  explicit EngineWithRenderer(bool renderer = true) {
    Platform::EngineOptions options;
    options.dataDir = _dir.Path();
    options.renderer = renderer;
    options.render.headless = true;
    options.render.windowWidth = 720;
    options.render.windowHeight = 1280;
    _engine = std::make_unique<Platform::Engine>(options);
  }
  Platform::Engine* operator->() { return _engine.get(); }
  Platform::Engine& operator*() { return *_engine; }
  const TestSupport::TempDir& Dir() const { return _dir; }

  Platform::GameObject& Create(const std::string& name, Platform::Transform* parent = nullptr) {
    if (parent) return Platform::GameObject::Create(name, parent);
    return Platform::GameObject::Create(name, _engine->Scenes().PersistentScene());
  }
  // A main camera at (x, y) showing `orthographicSize` units above and below it.
  Platform::Camera& AddCamera(Platform::Vec2 position = {}, float orthographicSize = 5.0f) {
    Platform::GameObject& object = Create("Main Camera");
    object.GetTransform().SetPosition({position, -10.0f});
    auto& camera = object.AddComponent<Platform::Camera>();
    camera.orthographicSize = orthographicSize;
    camera.backgroundColor = Platform::kBlack;
    return camera;
  }

 private:
  TestSupport::TempDir _dir;
  std::unique_ptr<Platform::Engine> _engine;
};

}  // namespace RenderTest
