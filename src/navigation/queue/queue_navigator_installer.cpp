/*
 * Fills the navigator's child container with two single instances: the navigator, and its manager
 * bound under the interface that the navigator is constructed from.
 */
#include "navigation/queue/queue_navigator_installer.h"

#include "navigation/queue/queue_screens_instances_manager.h"

namespace Corvel::Navigation::Queue {

void QueueNavigatorInstaller::InstallDeps(Kiln::Container& container) {
  container.Bind<QueueNavigator>()
      .FromNew<IScreensInstancesManager<QueueScreen>, Kiln::Transform>()
      .AsSingle();
  // The templates reach the manager only.
  container.Bind<QueueScreensInstancesManager>()
      .As<IScreensInstancesManager<QueueScreen>>()
      .WithoutSelf()
      .FromFactory([templates = _settings.ScreenTemplates](Kiln::Container& c) {
        // The base installer binds the root before it calls InstallDeps.
        return std::make_shared<QueueScreensInstancesManager>(c, templates, *c.Resolve<Kiln::Transform>());
      })
      .AsSingle();
}

}  // namespace Corvel::Navigation::Queue
