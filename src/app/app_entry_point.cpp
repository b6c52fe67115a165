#include "app/app_entry_point.h"

#include "app/scenes/scene.h"
#include "platform/async/awaitables.h"

namespace App {

AppEntryPoint::AppEntryPoint(std::shared_ptr<SceneLoader> sceneLoader, std::shared_ptr<::Platform::SignalBus> signalBus)
    : _sceneLoader(std::move(sceneLoader)), _signalBus(std::move(signalBus)) {
  _subscription = _signalBus->Subscribe<AppBootstrappedSignal>(
      [this](const AppBootstrappedSignal& signal) { AppBootstrappedHandler(signal); });
}

void AppEntryPoint::LateDispose() {
  if (_subscription == 0) return;
  _signalBus->Unsubscribe(_subscription);
  _subscription = 0;
}

void AppEntryPoint::AppBootstrappedHandler(const AppBootstrappedSignal&) { LoadLevelGrid(_sceneLoader).Forget(); }

::Platform::Task<void> AppEntryPoint::LoadLevelGrid(std::shared_ptr<SceneLoader> sceneLoader) {
  std::shared_ptr<::Platform::AsyncOperation> operation =
      sceneLoader->LoadSceneAsync(static_cast<int>(Scene::LevelGrid), ::Platform::LoadSceneMode::Single);
  auto loaded = [operation] { return operation->IsDone(); };
  co_await ::Platform::WaitUntil(loaded);
}

}  // namespace App
