/*
 * Checks the template table once at construction, then stamps platforms from it on request.
 */
#include "game/level/platform_factory.h"

#include <stdexcept>
#include <string>

namespace App::Level {

PlatformFactory::PlatformFactory(Templates templates, Kiln::Scene& scene, Kiln::Container& container)
    : _templates(std::move(templates)), _scene(scene), _container(container) {
  for (const Configs::Level::PlatformTypeName& entry : Configs::Level::kPlatformTypes) {
    auto it = _templates.find(entry.type);
    // A null template counts as missing, so Create can dereference the entry of every type listed
    // in kPlatformTypes.
    if (it == _templates.end() || !it->second) {
      throw std::invalid_argument("no template for platforms of type \"" + std::string(entry.name) + "\"");
    }
  }
}

Kiln::GameObject& PlatformFactory::Create(Configs::Level::PlatformType type) {
  // A type outside that list and absent from the table makes at() throw std::out_of_range.
  return Kiln::GameObject::Instantiate(*_templates.at(type), _scene, &_container);
}

}  // namespace App::Level
