#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/scenes/scene.h"

namespace App {

// The catalogue of scenes: each Scene value with the name the engine knows it by.
class AvalibleScenes {
 public:
  // Built on first use and the same map for the rest of the run. Looking up a value that is not
  // a scene (map.at) throws std::out_of_range.
  static const std::map<Scene, std::string>& ScenesNamesMap();

 private:
  static std::unique_ptr<const std::map<Scene, std::string>> _cachedTypesMap;
};

}  // namespace App
