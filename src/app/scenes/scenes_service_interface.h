#pragma once

#include <functional>

#include "app/scenes/scene.h"
#include "platform/async/task.h"
#include "platform/scene/scene_manager.h"

namespace App {

class IScenesService {
 public:
  virtual ~IScenesService() = default;
  // Loads `scene` in `mode`; `extraBindings`, if any, binds into the new scene's container before
  // anything in the scene is injected. Returns at once: the engine switches in the next frame.
  virtual void LoadScene(Scene scene, Kiln::LoadSceneMode mode, Kiln::ExtraBindings extraBindings = {}) = 0;
  // Completes once the engine has unloaded `scene`; fails when the scene is not loaded.
  // `onComplete` is accepted for callers of the old form and never called: await the task.
  virtual Kiln::Task<void> UnloadScene(Scene scene, std::function<void()> onComplete = {}) = 0;
};

}  // namespace App
