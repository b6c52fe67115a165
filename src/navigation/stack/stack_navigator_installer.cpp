#include "navigation/stack/stack_navigator_installer.h"

#include "navigation/stack/stack_screens_instances_manager.h"

namespace Corvel::Navigation::Stack {

void StackNavigatorInstaller::InstallDeps(Platform::Container& container) {
  container.Bind<StackNavigator>()
      .FromNew<IScreensInstancesManager<StackScreen>, Platform::Transform>()
      .AsSingle();
  // The templates reach the manager only.
  container.Bind<StackScreensInstancesManager>()
      .As<IScreensInstancesManager<StackScreen>>()
      .WithoutSelf()
      .FromFactory([templates = _settings.ScreenTemplates](Platform::Container& c) {
        return std::make_shared<StackScreensInstancesManager>(c, templates, *c.Resolve<Platform::Transform>());
      })
      .AsSingle();
}

}  // namespace Corvel::Navigation::Stack
