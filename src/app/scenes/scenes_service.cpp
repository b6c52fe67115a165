/*
 * Looks up a scene's name in the shared map and drives the loader with it. A load is started and
 * left to run, while an unload is polled once per frame until it finishes.
 */
#include "app/scenes/scenes_service.h"

#include <stdexcept>

#include "app/scenes/avalible_scenes.h"
#include "platform/async/awaitables.h"

namespace App {

void ScenesService::LoadScene(Scene scene, Kiln::LoadSceneMode mode, Kiln::ExtraBindings extraBindings) {
  // The returned operation is dropped, so callers have no handle to wait on.
  _sceneLoader->LoadSceneAsync(AvalibleScenes::ScenesNamesMap().at(scene), mode, std::move(extraBindings));
}

Kiln::Task<void> ScenesService::UnloadScene(Scene scene, std::function<void()> onComplete) {
  (void)onComplete;
  const std::string& name = AvalibleScenes::ScenesNamesMap().at(scene);
  _sceneLoading = _sceneLoader->UnloadSceneAsync(name);
  if (!_sceneLoading) throw std::runtime_error("cannot unload scene \"" + name + "\": it is not loaded");
  // A later unload replaces _sceneLoading; this one keeps waiting on its own handle.
  std::shared_ptr<Kiln::AsyncOperation> operation = _sceneLoading;
  while (!operation->IsDone()) co_await Kiln::NextFrame();
}

}  // namespace App
