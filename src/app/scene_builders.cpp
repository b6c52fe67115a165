/*
 * Gives the scene manager a name, an index and a builder for each of three scenes. Registering
 * builds nothing: the wrapped builder runs when the manager calls it, and its log line is reached
 * only if the build did not throw.
 */
#include "app/scene_builders.h"

#include "app/app_entry_point_installer.h"
#include "app/scenes/avalible_scenes.h"
#include "game/level/level_scene.h"
#include "platform/core/log.h"
#include "ui/level_grid/level_grid_scene.h"

namespace App {
namespace {

void BuildBootstrap(Kiln::Scene&, Kiln::Container& container) { AppEntryPointInstaller::Install(container); }

void Register(Kiln::SceneManager& scenes, Scene scene, Kiln::SceneBuilder build) {
  // A scene missing from the map throws here, at registration.
  const std::string& name = AvalibleScenes::ScenesNamesMap().at(scene);
  // The name and builder are captured by value, as the closure outlives this call.
  scenes.RegisterScene(name, static_cast<int>(scene), [name, build](Kiln::Scene& built, Kiln::Container& container) {
    build(built, container);
    Kiln::Log::Info("Scene loaded: " + name);
  });
}

}  // namespace

void RegisterScenes(Kiln::SceneManager& scenes) {
  Register(scenes, Scene::Bootstrap, BuildBootstrap);
  Register(scenes, Scene::LevelGrid, UI::LevelGrid::BuildLevelGridScene);
  Register(scenes, Scene::Level, Level::BuildLevelScene);
}

}  // namespace App
