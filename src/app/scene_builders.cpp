#include "app/scene_builders.h"

#include "app/app_entry_point_installer.h"
#include "app/scenes/avalible_scenes.h"
#include "game/level/level_scene.h"

namespace App {
namespace {

void BuildBootstrap(Kiln::Scene&, Kiln::Container& container) { AppEntryPointInstaller::Install(container); }

// The level grid is built by its own area; until then it is an empty scene.
void BuildEmpty(Kiln::Scene&, Kiln::Container&) {}

}  // namespace

void RegisterScenes(Kiln::SceneManager& scenes) {
  const auto& names = AvalibleScenes::ScenesNamesMap();
  scenes.RegisterScene(names.at(Scene::Bootstrap), static_cast<int>(Scene::Bootstrap), BuildBootstrap);
  scenes.RegisterScene(names.at(Scene::LevelGrid), static_cast<int>(Scene::LevelGrid), BuildEmpty);
  scenes.RegisterScene(names.at(Scene::Level), static_cast<int>(Scene::Level), Level::BuildLevelScene);
}

}  // namespace App
