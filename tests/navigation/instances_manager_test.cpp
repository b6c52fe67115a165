/*
 * Exercises the manager that creates, hands out and takes back stack screens. A request looks for
 * a free pooled instance of the wanted type and otherwise instantiates the first template that
 * carries it. Release deactivates a poolable screen the manager knows and destroys other screens.
 * The tests judge this by instance identity, by the names of the root's children and by the pool
 * contents, which a small subclass exposes.
 */
#include <stdexcept>

#include <gmock/gmock.h>

#include "navigation/stack/stack_screens_instances_manager.h"
#include "navigation_fixture.h"

namespace NavigationTests {
namespace {

using Corvel::Navigation::Base::ScreenTemplateList;
using Corvel::Navigation::Stack::StackScreensInstancesManager;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shows the pool keys and sizes.
class InspectableManager : public StackScreensInstancesManager {
 public:
  using StackScreensInstancesManager::StackScreensInstancesManager;
  // The size counts the instances in use as well as the free ones, so handing one out does not
  // lower it.
  std::vector<std::string> Pools() const {
    std::vector<std::string> pools;
    for (const auto& [name, items] : _poolsMap) pools.push_back(name + ":" + std::to_string(items.size()));
    return pools;
  }
};

class InstancesManagerTest : public NavigationTest {
 protected:
  // The scene must be loaded before the manager is made, because its builder sets both the
  // container and the root dereferenced here.
  void MakeManager(ScreenTemplateList templates) {
    LoadScene();
    manager = std::make_unique<InspectableManager>(*sceneContainer, std::move(templates), root->GetTransform());
  }

  std::unique_ptr<InspectableManager> manager;
};

TEST_F(InstancesManagerTest, PoolableInstancesAreReusedAfterRelease) {
  MakeManager({MakeTemplate<StackA>("A", /*poolable=*/true)});
  StackA* first = manager->GetInstanceFor<StackA>();
  EXPECT_EQ(first->GetTransform().Parent(), &root->GetTransform());
  EXPECT_TRUE(first->Owner().ActiveSelf());
  manager->ReleaseInstance(first);
  EXPECT_FALSE(first->Owner().ActiveSelf());
  EXPECT_EQ(manager->GetInstanceFor<StackA>(), first);
  EXPECT_TRUE(first->Owner().ActiveSelf());
  // Pools are keyed by the type's name without its namespace.
  EXPECT_THAT(manager->Pools(), ElementsAre("StackA:1"));
}

TEST_F(InstancesManagerTest, RequestsWithoutReleaseMakeSeparateInstancesThatBothStayPooled) {
  MakeManager({MakeTemplate<StackA>("A", /*poolable=*/true)});
  StackA* first = manager->GetInstanceFor<StackA>();
  StackA* second = manager->GetInstanceFor<StackA>();
  EXPECT_NE(first, second);
  // Released in the opposite order to their creation, so the next requests show that creation
  // order decides, not release order. The frame in between shows that released instances outlive
  // it.
  manager->ReleaseInstance(second);
  manager->ReleaseInstance(first);
  engine->RunFrame();
  // The first free item in the order they were made.
  EXPECT_EQ(manager->GetInstanceFor<StackA>(), first);
  EXPECT_EQ(manager->GetInstanceFor<StackA>(), second);
  EXPECT_THAT(manager->Pools(), ElementsAre("StackA:2"));
}

namespace Other {
// The same short name as NavigationTests::StackA, in another namespace.
struct StackA final : RecordingScreen<Corvel::Navigation::Stack::StackScreen, StackA> {};
}  // namespace Other

// A screen asked for by its base type, as a navigator may be.
struct StackBase : RecordingScreen<Corvel::Navigation::Stack::StackScreen, StackBase> {};
struct StackDerived final : StackBase {
  // The inherited Clone would build a plain StackBase and slice off the derived part; a copy of
  // the template would then fail the cast to StackDerived in the test below.
  std::unique_ptr<Kiln::Component> Clone() const override { return std::make_unique<StackDerived>(*this); }
};

TEST_F(InstancesManagerTest, AnInstanceAskedForByItsBaseTypeIsReusedFromItsPool) {
  MakeManager({MakeTemplate<StackDerived>("Derived", /*poolable=*/true)});
  StackBase* first = manager->GetInstanceFor<StackBase>();
  EXPECT_NE(dynamic_cast<StackDerived*>(first), nullptr);
  manager->ReleaseInstance(first);
  EXPECT_EQ(manager->GetInstanceFor<StackBase>(), first);
  manager->ReleaseInstance(first);
  EXPECT_EQ(manager->GetInstanceFor<StackBase>(), first);
  // The key comes from the type asked for, not from the instance's own type, so later requests for
  // the base find the same pool. A single child under the root confirms that nothing was made
  // twice.
  EXPECT_THAT(manager->Pools(), ElementsAre("StackBase:1"));
  EXPECT_THAT(Children(), ElementsAre("Derived"));
}

TEST_F(InstancesManagerTest, APoolRefusesAnInstanceOfAnotherTypeWithTheSameShortName) {
  MakeManager({MakeTemplate<StackA>("A", /*poolable=*/true), MakeTemplate<Other::StackA>("OtherA", /*poolable=*/true)});
  StackA* mine = manager->GetInstanceFor<StackA>();
  // Released first, so a free instance sits under the key that both types share. Matching by name
  // alone would hand it out as the wrong type.
  manager->ReleaseInstance(mine);
  Other::StackA* other = manager->GetInstanceFor<Other::StackA>();
  EXPECT_EQ(other->Owner().Name(), "OtherA");
  manager->ReleaseInstance(other);
  EXPECT_EQ(manager->GetInstanceFor<StackA>(), mine);
  EXPECT_EQ(manager->GetInstanceFor<Other::StackA>(), other);
  // Both instances live in the one pool, and the two requests above each got back their own.
  EXPECT_THAT(manager->Pools(), ElementsAre("StackA:2"));
}

TEST_F(InstancesManagerTest, ScreensThatAreNotPoolableAreMadeAnewAndDestroyed) {
  MakeManager({MakeTemplate<StackA>("A")});
  StackA* first = manager->GetInstanceFor<StackA>();
  manager->ReleaseInstance(first);
  // The destroyed screen is examined before the next frame runs; after that frame only the second
  // instance is left under the root.
  EXPECT_TRUE(first->Owner().IsDestroyed());
  StackA* second = manager->GetInstanceFor<StackA>();
  EXPECT_NE(second, first);
  engine->RunFrame();
  EXPECT_THAT(Children(), ElementsAre("A"));
  EXPECT_THAT(manager->Pools(), IsEmpty());
}

TEST_F(InstancesManagerTest, FirstTemplateCarryingTheTypeIsUsed) {
  // A template without the wanted type is passed over, and of the two that carry it the earlier in
  // the list wins.
  MakeManager({MakeTemplate<StackB>("OnlyB"), MakeTemplate<StackA>("FirstA"), MakeTemplate<StackA>("SecondA")});
  EXPECT_EQ(manager->GetInstanceFor<StackA>()->Owner().Name(), "FirstA");
}

TEST_F(InstancesManagerTest, InstancesAreInjectedByTheContainerBeforeTheyGoLive) {
  struct Marker {
    int value = 5;
  };
  struct Injected final : RecordingScreen<Corvel::Navigation::Stack::StackScreen, Injected> {
    void Construct(Kiln::Container& container) override { marker = container.Resolve<Marker>(); }
    // The result tells the failures apart: 0 means that Awake never ran, -1 that it ran before
    // Construct had supplied the marker, and 5 that injection came first.
    void Awake() override { seenInAwake = marker ? marker->value : -1; }
    std::shared_ptr<Marker> marker;
    int seenInAwake = 0;
  };
  MakeManager({MakeTemplate<Injected>("Injected")});
  // Bound after the manager was made but before the request, which is when the screen is
  // instantiated and its dependencies are resolved.
  sceneContainer->BindInstance(std::make_shared<Marker>());
  EXPECT_EQ(manager->GetInstanceFor<Injected>()->seenInAwake, 5);
}

TEST_F(InstancesManagerTest, MissingTypeFailsWithItsFullNameAndChangesNothing) {
  MakeManager({MakeTemplate<StackA>("A", /*poolable=*/true)});
  try {
    manager->GetInstanceFor<StackMissing>();
    FAIL() << "expected an error";
  } catch (const std::runtime_error& error) {
    // The message carries the name with its namespace, whereas the pool keys use the short name.
    EXPECT_STREQ(error.what(), "Cannot found screen of type: NavigationTests::StackMissing");
  }
  // A failed request must not leave an empty pool behind under the missing type's name.
  EXPECT_THAT(manager->Pools(), IsEmpty());
  EXPECT_THAT(Children(), IsEmpty());
}

TEST_F(InstancesManagerTest, PoolableScreenUnknownToThePoolsIsDestroyed) {
  MakeManager({MakeTemplate<StackA>("A", /*poolable=*/true)});
  // This second manager has no templates and has made nothing, so the screen is in none of its
  // pools. Being poolable is not enough for it to keep the screen.
  InspectableManager other(*sceneContainer, {}, root->GetTransform());
  StackA* screen = manager->GetInstanceFor<StackA>();
  other.ReleaseInstance(screen);
  EXPECT_TRUE(screen->Owner().IsDestroyed());
}

TEST_F(InstancesManagerTest, MissingTemplateIsRefusedWhenTheManagerIsMade) {
  LoadScene();
  try {
    // The null entry is second in the list, and the message gives its zero-based index, 1, along
    // with the name of the root object. The check happens in the constructor, before any screen is
    // requested.
    InspectableManager broken(*sceneContainer, {MakeTemplate<StackA>("A"), nullptr}, root->GetTransform());
    FAIL() << "expected an error";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "screen template 1 of navigator NavigatorRoot is missing");
  }
}

}  // namespace
}  // namespace NavigationTests
