/*
 * Starts loading the level grid scene when the bootstrap signal fires. The constructor subscribes,
 * the handler launches a detached coroutine, and LateDispose ends the subscription.
 */
#include "app/app_entry_point.h"

#include "app/scenes/scene.h"
#include "platform/async/awaitables.h"

namespace App {

AppEntryPoint::AppEntryPoint(std::shared_ptr<SceneLoader> sceneLoader, std::shared_ptr<Kiln::SignalBus> signalBus)
    : _sceneLoader(std::move(sceneLoader)) {
  // The callback captures this, so the subscription must not outlive the entry point.
  _subscription = signalBus->Subscribe<AppBootstrappedSignal>(
      [this](const AppBootstrappedSignal& signal) { AppBootstrappedHandler(signal); });
}

void AppEntryPoint::LateDispose() { _subscription.Reset(); }

void AppEntryPoint::AppBootstrappedHandler(const AppBootstrappedSignal&) { LoadLevelGrid(_sceneLoader).Forget(); }

// Taking the loader by value lets the coroutine own a share of it, independent of the entry
// point's lifetime.
Kiln::Task<void> AppEntryPoint::LoadLevelGrid(std::shared_ptr<SceneLoader> sceneLoader) {
  std::shared_ptr<Kiln::AsyncOperation> operation =
      sceneLoader->LoadSceneAsync(static_cast<int>(Scene::LevelGrid), Kiln::LoadSceneMode::Single);
  auto loaded = [operation] { return operation->IsDone(); };
  co_await Kiln::WaitUntil(loaded);
}

}  // namespace App
