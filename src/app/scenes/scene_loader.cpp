#include "app/scenes/scene_loader.h"

namespace App {

std::shared_ptr<::Platform::AsyncOperation> SceneLoader::LoadSceneAsync(const std::string& name,
                                                                         ::Platform::LoadSceneMode mode,
                                                                         ::Platform::ExtraBindings extraBindings) {
  return _scenes.LoadSceneAsync(name, mode, std::move(extraBindings));
}

std::shared_ptr<::Platform::AsyncOperation> SceneLoader::LoadSceneAsync(int buildIndex, ::Platform::LoadSceneMode mode,
                                                                         ::Platform::ExtraBindings extraBindings) {
  return _scenes.LoadSceneAsync(buildIndex, mode, std::move(extraBindings));
}

std::shared_ptr<::Platform::AsyncOperation> SceneLoader::UnloadSceneAsync(const std::string& name) {
  return _scenes.UnloadSceneAsync(name);
}

}  // namespace App
