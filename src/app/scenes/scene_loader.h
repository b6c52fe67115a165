#pragma once

#include <memory>
#include <string>

#include "platform/scene/scene_manager.h"

namespace App {

// The container-aware scene loader: loads scenes through the engine, each with a container that
// is a child of the application container, optionally with extra bindings installed into that
// container before anything in the scene is built or injected. Bound in the application
// container by the composition.
class SceneLoader {
 public:
  explicit SceneLoader(Kiln::SceneManager& scenes) : _scenes(scenes) {}

  std::shared_ptr<Kiln::AsyncOperation> LoadSceneAsync(const std::string& name, Kiln::LoadSceneMode mode,
                                                              Kiln::ExtraBindings extraBindings = {});
  std::shared_ptr<Kiln::AsyncOperation> LoadSceneAsync(int buildIndex, Kiln::LoadSceneMode mode,
                                                              Kiln::ExtraBindings extraBindings = {});
  // nullptr when the scene is not loaded.
  std::shared_ptr<Kiln::AsyncOperation> UnloadSceneAsync(const std::string& name);

 private:
  Kiln::SceneManager& _scenes;
};

}  // namespace App
