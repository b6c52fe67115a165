/*
 * Installs a queue and a stack navigator into a scene's container and checks what can be resolved
 * from it afterwards. Each test adds the installer component to the root object while the scene
 * loads, gives it an identifier and templates, then calls InstallBindings; the navigator is
 * resolved from the scene container once loading is done. Opening a screen through it then shows
 * that the root transform and the screen templates were wired together.
 */
#include <gmock/gmock.h>

#include "navigation/queue/queue_navigator_installer.h"
#include "navigation/stack/stack_navigator_installer.h"
#include "navigation_fixture.h"

namespace NavigationTests {
namespace {

using Corvel::Navigation::IScreensInstancesManager;
using Corvel::Navigation::Queue::QueueNavigator;
using Corvel::Navigation::Queue::QueueNavigatorInstaller;
using Corvel::Navigation::Queue::QueueScreen;
using Corvel::Navigation::Stack::StackNavigator;
using Corvel::Navigation::Stack::StackNavigatorInstaller;
using Corvel::Navigation::Stack::StackScreen;

struct SceneService {};

// A modal that takes its navigator from the navigator's own container and a service of the scene.
struct InjectedModal final : RecordingScreen<QueueScreen, InjectedModal> {
  void Construct(Kiln::Container& container) override {
    ownNavigator = container.Resolve<QueueNavigator>();
    service = container.Resolve<SceneService>();
  }
  std::shared_ptr<QueueNavigator> ownNavigator;
  std::shared_ptr<SceneService> service;
};

class NavigatorInstallerTest : public NavigationTest {};

TEST_F(NavigatorInstallerTest, QueueNavigatorIsPublishedUnderItsIdentifierWithItsRootAndPrivateParts) {
  auto modalTemplate = MakeTemplate<InjectedModal>("Modal");
  auto otherTemplate = MakeTemplate<QueueA>("A");
  LoadScene([&](Kiln::Scene&, Kiln::Container& container) {
    container.BindInstance(std::make_shared<SceneService>());
    auto& installer = root->AddComponent<QueueNavigatorInstaller>();
    installer.SetNavigatorId("ModalsNavigator");
    installer.SetSettings({{modalTemplate, otherTemplate}});
    installer.InstallBindings(container);
  });

  auto navigator = sceneContainer->Resolve<QueueNavigator>("ModalsNavigator");
  // A second resolve must return the same object, because two navigators under one identifier
  // would each keep a queue of their own.
  EXPECT_EQ(sceneContainer->Resolve<QueueNavigator>("ModalsNavigator"), navigator);
  // Everything else stays in the navigator's own container.
  EXPECT_EQ(sceneContainer->TryResolve<QueueNavigator>(), nullptr);
  EXPECT_EQ(sceneContainer->TryResolve<IScreensInstancesManager<QueueScreen>>(), nullptr);
  EXPECT_EQ(sceneContainer->TryResolve<Kiln::Transform>(), nullptr);

  InjectedModal* modal = navigator->Enqueue<InjectedModal>();
  EXPECT_EQ(modal->GetTransform().Parent(), &root->GetTransform());
  // Construct asked for the navigator without an identifier, which gives null in the scene, so the
  // match shows that the modal was built from the navigator's own container.
  EXPECT_EQ(modal->ownNavigator, navigator);
  // The service was bound in the scene, so finding it shows that the navigator's container falls
  // back to the scene's.
  EXPECT_NE(modal->service, nullptr);
  EXPECT_EQ(modal->Navigator(), navigator.get());
}

TEST_F(NavigatorInstallerTest, StackNavigatorIsPublishedUnderItsIdentifier) {
  auto screenTemplate = MakeTemplate<StackA>("A");
  LoadScene([&](Kiln::Scene&, Kiln::Container& container) {
    auto& installer = root->AddComponent<StackNavigatorInstaller>();
    installer.SetNavigatorId("Screens");
    installer.SetSettings({{screenTemplate}});
    installer.InstallBindings(container);
  });
  auto navigator = sceneContainer->Resolve<StackNavigator>("Screens");
  StackA* screen = navigator->Push<StackA>();
  EXPECT_EQ(screen->GetTransform().Parent(), &root->GetTransform());
  EXPECT_EQ(navigator->Current(), screen);
}

}  // namespace
}  // namespace NavigationTests
