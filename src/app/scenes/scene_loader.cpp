/*
 * Passes loads and unloads straight to the engine's scene manager and hands back the operation it
 * returns. The loader holds the manager by reference, so the manager must outlive it.
 */
#include "app/scenes/scene_loader.h"

namespace App {

std::shared_ptr<Kiln::AsyncOperation> SceneLoader::LoadSceneAsync(const std::string& name,
                                                                         Kiln::LoadSceneMode mode,
                                                                         Kiln::ExtraBindings extraBindings) {
  // The bindings arrive by value and are moved on, so no second copy is made.
  return _scenes.LoadSceneAsync(name, mode, std::move(extraBindings));
}

std::shared_ptr<Kiln::AsyncOperation> SceneLoader::LoadSceneAsync(int buildIndex, Kiln::LoadSceneMode mode,
                                                                         Kiln::ExtraBindings extraBindings) {
  return _scenes.LoadSceneAsync(buildIndex, mode, std::move(extraBindings));
}

std::shared_ptr<Kiln::AsyncOperation> SceneLoader::UnloadSceneAsync(const std::string& name) {
  return _scenes.UnloadSceneAsync(name);
}

}  // namespace App
