#pragma once

#include <memory>
#include <stdexcept>

#include "platform/di/container.h"
#include "platform/di/type_name.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace App::Level {

// Makes scene objects from one authored template: each Create() copies the template into the
// scene, lets the scene's container inject the copy and returns its component of type T.
template <class T>
class TemplateFactory {
 public:
  // Throws std::invalid_argument when the template does not carry a T: an authoring error that
  // would otherwise only show when the first object is made.
  TemplateFactory(std::shared_ptr<const Kiln::GameObject> objectTemplate, Kiln::Scene& scene,
                  Kiln::Container& container)
      : _template(std::move(objectTemplate)), _scene(scene), _container(container) {
    if (!_template) throw std::invalid_argument("no template for " + Kiln::TypeName<T>());
    if (!_template->template GetComponent<T>()) {
      throw std::invalid_argument("template \"" + _template->Name() + "\" has no " + Kiln::TypeName<T>());
    }
  }

  T& Create() {
    Kiln::GameObject& object = Kiln::GameObject::Instantiate(*_template, _scene, &_container);
    return *object.GetComponent<T>();
  }

 private:
  std::shared_ptr<const Kiln::GameObject> _template;
  Kiln::Scene& _scene;
  Kiln::Container& _container;
};

}  // namespace App::Level
