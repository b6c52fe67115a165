#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace App {

// The application's scenes; each value is also the scene's build index.
enum class Scene : int32_t {
  Bootstrap = 0,
  LevelGrid = 1,
  Level = 2,
};

// Every value, in ascending order.
inline constexpr std::array<Scene, 3> kAllScenes = {Scene::Bootstrap, Scene::LevelGrid, Scene::Level};

// The value's name, which is also the name the engine loads the scene by.
std::string ToString(Scene scene);

}  // namespace App
