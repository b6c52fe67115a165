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
    Kiln::EngineOptions options;
    options.dataDir = _dir.Path();
    options.renderer = renderer;
    options.render.headless = true;
    options.render.windowWidth = 720;
    options.render.windowHeight = 1280;
    options.seed = 1;  // pictures of particles and showers the same every run
    _engine = std::make_unique<Kiln::Engine>(options);
  }
  Kiln::Engine* operator->() { return _engine.get(); }
  Kiln::Engine& operator*() { return *_engine; }
  const TestSupport::TempDir& Dir() const { return _dir; }

  Kiln::GameObject& Create(const std::string& name, Kiln::Transform* parent = nullptr) {
    if (parent) return Kiln::GameObject::Create(name, parent);
    return Kiln::GameObject::Create(name, _engine->Scenes().PersistentScene());
  }
  // A main camera at (x, y) showing `orthographicSize` units above and below it.
  Kiln::Camera& AddCamera(Kiln::Vec2 position = {}, float orthographicSize = 5.0f) {
    Kiln::GameObject& object = Create("Main Camera");
    object.GetTransform().SetPosition({position, -10.0f});
    auto& camera = object.AddComponent<Kiln::Camera>();
    camera.orthographicSize = orthographicSize;
    camera.backgroundColor = Kiln::kBlack;
    return camera;
  }

 private:
  TestSupport::TempDir _dir;
  std::unique_ptr<Kiln::Engine> _engine;
};

}  // namespace RenderTest
