/*
 * Turns a requested screen type into a live screen by instantiating the first template that
 * carries it. The constructor rejects null templates, so the search in CreateScreenOf can
 * dereference each entry unchecked. The base manager calls CreateScreenOf when it has no free
 * pooled instance, and does the pooling itself.
 */
#pragma once

#include <stdexcept>
#include <string>

#include "navigation/base/base_screens_instances_manager.h"
#include "navigation/base/screen_template_list.h"
#include "platform/di/container.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace Corvel::Navigation::Base {

// Makes screens from the navigator's templates, as children of the navigator root, with the
// navigator's container injecting their components.
template <class TBaseScreen>
class BaseScreensDIInstancesManager : public BaseScreensInstancesManager<TBaseScreen> {
 public:
  BaseScreensDIInstancesManager(Kiln::Container& container, ScreenTemplateList screenTemplates,
                                Kiln::Transform& navigatorRoot)
      : _container(container), _screenTemplates(std::move(screenTemplates)), _navigatorRoot(navigatorRoot) {
    for (size_t i = 0; i < _screenTemplates.size(); ++i) {
      if (!_screenTemplates[i]) {
        throw std::invalid_argument("screen template " + std::to_string(i) + " of navigator " +
                                    navigatorRoot.Owner().Name() + " is missing");
      }
    }
  }

 protected:
  TBaseScreen* CreateScreenOf(const ScreenType<TBaseScreen>& type) override {
    for (const auto& screenTemplate : _screenTemplates) {
      // The first match wins: with two templates carrying the same type, the later one is not used
      // for it.
      if (!type.findOn(*screenTemplate)) continue;
      Kiln::GameObject& object = Kiln::GameObject::Instantiate(*screenTemplate, &_navigatorRoot, &_container);
      return type.findOn(object);
    }
    throw std::runtime_error("Cannot found screen of type: " + type.fullName);
  }

 private:
  // Held by reference, like the root below, so both must outlive this manager.
  Kiln::Container& _container;
  ScreenTemplateList _screenTemplates;
  Kiln::Transform& _navigatorRoot;
};

}  // namespace Corvel::Navigation::Base
