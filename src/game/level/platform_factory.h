#pragma once

#include <map>
#include <memory>

#include "configs/level/platform_type.h"
#include "platform/di/container.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace App::Level {

// Makes the level's platforms, each from the authored template of its type: the one table that
// ties a platform type to how it looks and bounces.
class PlatformFactory {
 public:
  using Templates = std::map<Configs::Level::PlatformType, std::shared_ptr<const Kiln::GameObject>>;

  // Throws std::invalid_argument naming the first platform type that has no template.
  PlatformFactory(Templates templates, Kiln::Scene& scene, Kiln::Container& container);

  // A new platform of `type` in the scene, injected by the scene's container.
  Kiln::GameObject& Create(Configs::Level::PlatformType type);

 private:
  Templates _templates;
  Kiln::Scene& _scene;
  Kiln::Container& _container;
};

}  // namespace App::Level
