/*
 * Sets up the child container of a stack navigator: the navigator and its manager are single
 * instances, and the manager is reachable only through its interface.
 */
#include "navigation/stack/stack_navigator_installer.h"

#include "navigation/stack/stack_screens_instances_manager.h"

namespace Corvel::Navigation::Stack {

void StackNavigatorInstaller::InstallDeps(Kiln::Container& container) {
  container.Bind<StackNavigator>()
      .FromNew<IScreensInstancesManager<StackScreen>, Kiln::Transform>()
      .AsSingle();
  // The templates reach the manager only.
  container.Bind<StackScreensInstancesManager>()
      .As<IScreensInstancesManager<StackScreen>>()
      .WithoutSelf()
      .FromFactory([templates = _settings.ScreenTemplates](Kiln::Container& c) {
        // The root was bound by the base installer before InstallDeps.
        return std::make_shared<StackScreensInstancesManager>(c, templates, *c.Resolve<Kiln::Transform>());
      })
      .AsSingle();
}

}  // namespace Corvel::Navigation::Stack
