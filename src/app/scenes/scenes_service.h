/*
 * Implements the scene service over a shared SceneLoader and keeps the handle of the latest
 * unload.
 */
#pragma once

#include <memory>

#include "app/scenes/scene_loader.h"
#include "app/scenes/scenes_service_interface.h"

namespace App {

class ScenesService final : public IScenesService {
 public:
  explicit ScenesService(std::shared_ptr<SceneLoader> sceneLoader) : _sceneLoader(std::move(sceneLoader)) {}

  void LoadScene(Scene scene, Kiln::LoadSceneMode mode, Kiln::ExtraBindings extraBindings = {}) override;
  Kiln::Task<void> UnloadScene(Scene scene, std::function<void()> onComplete = {}) override;

 private:
  std::shared_ptr<SceneLoader> _sceneLoader;
  // Set by UnloadScene alone; null before the first unload and after one that found its scene not
  // loaded.
  std::shared_ptr<Kiln::AsyncOperation> _sceneLoading;
};

}  // namespace App
