#pragma once

#include <functional>
#include <memory>

#include "platform/engine/engine.h"

namespace App {

// Brings the application up on an engine whose scenes are registered: composes the application
// container (after binding the container-aware scene loader), creates its eager services, opens
// the bootstrap scene and, right after that scene's container is built, runs the application
// container's initialize hooks, which start the bootstrap sequence.
class Application {
 public:
  using Composition = std::function<void(Kiln::Container&)>;

  explicit Application(Kiln::Engine& engine) : _engine(engine) {}
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // False when the composition failed: "Bootstrap failed: <cause>" is logged and the
  // application stays on the bootstrap scene.
  bool Start(const Composition& compose);

 private:
  void InitializeOnceBootstrapSceneIsBuilt();

  Kiln::Engine& _engine;
  Kiln::FrameLoop::HookId _hook = 0;
  // Done once the bootstrap scene has been built, even when a later load has replaced it already.
  std::shared_ptr<Kiln::AsyncOperation> _bootstrapSceneLoad;
};

}  // namespace App
