#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "navigation/base/base_screen.h"
#include "platform/di/container.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace Corvel::Navigation::Base {

// The installer component of a navigator: the object that carries it is the navigator root.
// It publishes the navigator under its identifier; the navigator, its instances manager and its
// templates live in a child container of their own, which also injects the screens.
template <class TNavigator, class TScreen>
class BaseNavigatorInstaller : public Kiln::Component {
  static_assert(std::is_base_of_v<BaseScreen, TScreen>);

 public:
  const std::string& NavigatorId() const { return _navigatorId; }
  void SetNavigatorId(std::string navigatorId) { _navigatorId = std::move(navigatorId); }

  // Composition hook, run by the scene's builder while it composes the scene's container: the
  // navigator is made once, eagerly, from the child container.
  void InstallBindings(Kiln::Container& container) {
    container.Bind<TNavigator>(_navigatorId)
        .FromSubContainer([this](Kiln::Container& subContainer) { Install(subContainer); })
        .AsSingle()
        .NonLazy();
  }

 protected:
  // Binds the navigator, its templates (for the manager only) and its manager as single instances.
  virtual void InstallDeps(Kiln::Container& container) = 0;

  std::string _navigatorId;

 private:
  void Install(Kiln::Container& container) {
    // The root belongs to its scene object; the container only hands it out.
    container.Bind<Kiln::Transform>().FromInstance(
        std::shared_ptr<Kiln::Transform>(&GetTransform(), [](Kiln::Transform*) {}));
    InstallDeps(container);
  }
};

}  // namespace Corvel::Navigation::Base
