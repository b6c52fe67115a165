#pragma once

#include <memory>

#include "app/app_bootstrapped_signal.h"
#include "app/scenes/scene_loader.h"
#include "platform/async/task.h"
#include "platform/di/lifecycle_hooks.h"
#include "platform/di/signal_bus.h"

namespace App {

// Lives in the bootstrap scene: when the bootstrap sequence is done, replaces every loaded scene
// with the level-selection scene.
class AppEntryPoint final : public Kiln::ILateDisposable {
 public:
  AppEntryPoint(std::shared_ptr<SceneLoader> sceneLoader, std::shared_ptr<Kiln::SignalBus> signalBus);

  // Removes the handler the constructor subscribed; calling it again does nothing.
  void LateDispose() override;
  void AppBootstrappedHandler(const AppBootstrappedSignal& signal);

 private:
  // Works on the loader alone: the load replaces this object's scene, and this object with it.
  static Kiln::Task<void> LoadLevelGrid(std::shared_ptr<SceneLoader> sceneLoader);

  std::shared_ptr<SceneLoader> _sceneLoader;
  Kiln::Subscription _subscription;
};

}  // namespace App
