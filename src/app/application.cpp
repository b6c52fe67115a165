/*
 * Splits start-up between Start and a frame hook that polls the scene load, because the
 * container's initialize hooks have to wait until the scene is built. A nonzero _hook means the
 * frame hook is still registered. It is removed once the load is done, or else by the destructor,
 * since its callback holds a raw `this`.
 */
#include "app/application.h"

#include <memory>

#include "app/scenes/avalible_scenes.h"
#include "app/scenes/scene_loader.h"
#include "platform/core/log.h"

namespace App {
Application::~Application() {
  if (_hook != 0) _engine.Loop().RemoveHook(_hook);
}

bool Application::Start(const Composition& compose) {
  Kiln::Container& container = _engine.ProjectContainer();
  auto loader = std::make_shared<SceneLoader>(_engine.Scenes());
  container.BindInstance(loader);
  bool composed = true;
  try {
    compose(container);
    container.ResolveEager();
  } catch (const std::exception& e) {
    Kiln::Log::Error(std::string("Bootstrap failed: ") + e.what());
    composed = false;
  }
  // Requested even after a failed composition; only the initialize hooks are then left out.
  _bootstrapSceneLoad =
      loader->LoadSceneAsync(AvalibleScenes::ScenesNamesMap().at(Scene::Bootstrap), Kiln::LoadSceneMode::Single);
  if (composed) {
    _hook = _engine.Loop().AddHook(Kiln::FrameHooks::kAfterSceneOperations,
                                   [this] { InitializeOnceBootstrapSceneIsBuilt(); });
  }
  return composed;
}

void Application::InitializeOnceBootstrapSceneIsBuilt() {
  if (!_bootstrapSceneLoad->IsDone()) return;
  // Removed before Initialize, so a later frame cannot run it again even if it throws; zero tells
  // the destructor nothing is left to remove.
  _engine.Loop().RemoveHook(_hook);
  _hook = 0;
  // Without its scene the bootstrap has no entry point to hand the game to.
  if (_bootstrapSceneLoad->Error()) {
    Kiln::Log::Error("Bootstrap failed: the bootstrap scene could not be built: " +
                     Kiln::Log::Describe(_bootstrapSceneLoad->Error()));
    return;
  }
  try {
    _engine.ProjectContainer().Initialize();
  } catch (const std::exception& e) {
    Kiln::Log::Error(std::string("Bootstrap failed: ") + e.what());
  }
}

}  // namespace App
