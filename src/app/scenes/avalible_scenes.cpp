/*
 * Gives each scene its engine name and keeps the full table in one map built on demand.
 */
#include "app/scenes/avalible_scenes.h"

namespace App {

std::string ToString(Scene scene) {
  switch (scene) {
    case Scene::Bootstrap: return "Bootstrap";
    case Scene::LevelGrid: return "LevelGrid";
    case Scene::Level: return "Level";
  }
  // A value outside the enumeration falls through to its number, so 7 gives "7".
  return std::to_string(static_cast<int32_t>(scene));
}

std::unique_ptr<const std::map<Scene, std::string>> AvalibleScenes::_cachedTypesMap;

const std::map<Scene, std::string>& AvalibleScenes::ScenesNamesMap() {
  if (!_cachedTypesMap) {
    // The map is filled locally first, so an exception midway leaves the cache empty.
    auto map = std::make_unique<std::map<Scene, std::string>>();
    for (Scene scene : kAllScenes) map->emplace(scene, ToString(scene));
    _cachedTypesMap = std::move(map);
  }
  return *_cachedTypesMap;
}

}  // namespace App
