/*
 * Checks how scenes and game objects live through frames: loading and unloading, copying
 * templates, deferred destruction, parenting, activation, and the order of the hooks. Loads,
 * unloads and destroys are requests that take effect in the next frame, so a test makes the call,
 * runs Frames and then looks at the result. Most tests first load "Level" that way and clear
 * gHooks, so that the log compared at the end holds nothing from the set-up. Tests that need a
 * hook to do something special define a small component next to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/awaitables.h"
#include "platform/core/log.h"
#include "scene_fixture.h"
#include "support/log_capture.h"

namespace SceneTests {

TEST_F(SceneTest, LoadHappensNextFrameWithExtraBindingsBeforeInjection) {
  // The extra bindings run before the scene's builder and before injection, so the Recorder
  // resolves the "level" greeting and not the project's, as "level.Construct(level)" shows.
  auto op = scenes.LoadSceneAsync("Level", LoadSceneMode::Single, [](Container& c) {
    gHooks.push_back("extra bindings");
    c.BindInstance(std::make_shared<Greeting>(Greeting{"level"}));
  });
  EXPECT_TRUE(gHooks.empty());
  EXPECT_FALSE(op->IsDone());
  Frames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(gHooks, (std::vector<std::string>{"extra bindings", "build Level", "level.Construct(level)",
                                              "level.Awake", "level.OnEnable", "level.Start"}));
  Frames(2);
  // One update in the frame of the load and two in the frames after it.
  EXPECT_EQ(GameObject::Find("level")->GetComponent<Recorder>()->updates, 3);
}

TEST_F(SceneTest, SingleLoadReplacesScenesButNotPersistentObjects) {
  scenes.LoadSceneAsync(0, LoadSceneMode::Single);
  Frames(1);
  GameObject& keeper = GameObject::Create("keeper", *scenes.ActiveScene());
  keeper.AddComponent<Recorder>("keeper");
  GameObject::DontDestroyOnLoad(keeper);
  // "keeper" has had its Awake and OnEnable but no frame yet, so its Start is still due. That is
  // why "keeper.Start" turns up in the log of the next load.
  gHooks.clear();
  scenes.LoadSceneAsync("Level", LoadSceneMode::Single);
  Frames(1);
  // The new scene is built first; the old one's objects go before the new ones go live.
  EXPECT_EQ(gHooks, (std::vector<std::string>{"build Level", "level.Construct(project)", "entry.OnDisable",
                                              "entry.OnDestroy", "level.Awake", "level.OnEnable", "level.Start",
                                              "keeper.Start"}));
  EXPECT_EQ(scenes.LoadedScenes().size(), 1u);
  EXPECT_EQ(scenes.ActiveScene()->Name(), "Level");
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_EQ(GameObject::Find("entry"), nullptr);
}

TEST_F(SceneTest, UnloadIsAsynchronousAndRefusedForSceneNotLoaded) {
  // Unloading a scene that is not loaded gives a null operation, whereas loading an unknown name,
  // at the end of this test, throws from the call itself.
  EXPECT_EQ(scenes.UnloadSceneAsync("Level"), nullptr);
  scenes.LoadSceneAsync("Level", LoadSceneMode::Additive);
  Frames(1);
  auto op = scenes.UnloadSceneAsync("Level");
  ASSERT_NE(op, nullptr);
  EXPECT_FALSE(op->IsDone());
  // The scene stays reachable between the request and the frame that carries it out.
  EXPECT_NE(scenes.GetSceneByName("Level"), nullptr);
  Frames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(scenes.GetSceneByName("Level"), nullptr);
  EXPECT_THROW(scenes.LoadSceneAsync("Nowhere", LoadSceneMode::Single), std::invalid_argument);
}

TEST_F(SceneTest, ABuilderThatFailsLeavesTheGameOnItsSceneAndTheOtherOperationsRun) {
  // The builder creates an object before it throws, so there is a half-built scene to discard.
  scenes.RegisterScene("Broken", 7, [](Scene& scene, Container&) {
    GameObject::Create("half", scene).AddComponent<Recorder>("half");
    throw std::runtime_error("level 7 has no platforms");
  });
  scenes.LoadSceneAsync("Level", LoadSceneMode::Single);
  Frames(1);
  Recorder& level = *GameObject::Find("level")->GetComponent<Recorder>();
  TestSupport::LogCapture log;
  Log::ClearUnhandledErrors();
  gHooks.clear();

  auto broken = scenes.LoadSceneAsync("Broken", LoadSceneMode::Single);
  // Queued behind the failing load and due in the same frame, so it shows whether the failure
  // holds up the operations after it.
  auto additive = scenes.LoadSceneAsync("Bootstrap", LoadSceneMode::Additive);
  bool awaited = false;
  // The lambda takes what it needs as parameters, which live in the coroutine's frame. Captures
  // would live in the lambda object and could be gone when the coroutine resumes.
  auto await = [](std::shared_ptr<AsyncOperation> op, bool& flag) -> Task<void> {
    std::function<bool()> done = [op] { return op->IsDone(); };
    co_await WaitUntil(done);
    flag = true;
  };
  Task<void> waiting = await(broken, awaited);
  // Taken before the frame, to show that the old scene gets its one regular update in the very
  // frame its replacement fails.
  int updates = level.updates;
  Frames(1);

  EXPECT_TRUE(awaited);
  ASSERT_NE(broken->Error(), nullptr);
  EXPECT_EQ(Log::Describe(broken->Error()), "level 7 has no platforms");
  EXPECT_EQ(Log::UnhandledErrors(), std::vector<std::string>{"level 7 has no platforms"});
  EXPECT_TRUE(additive->IsDone());
  EXPECT_EQ(additive->Error(), nullptr);
  EXPECT_EQ(scenes.ActiveScene()->Name(), "Level");
  EXPECT_EQ(scenes.GetSceneByName("Broken"), nullptr);
  EXPECT_NE(scenes.GetSceneByName("Bootstrap"), nullptr);
  EXPECT_EQ(level.updates, updates + 1);
  // No hook of "half" appears, as injection comes after the builder, and none of "level", which
  // was neither disabled nor destroyed.
  EXPECT_EQ(gHooks, (std::vector<std::string>{"entry.Construct(project)", "entry.Awake", "entry.OnEnable",
                                              "entry.Start"}));
  EXPECT_EQ(AllObjects(), (std::vector<std::string>{"entry", "level"}));
  Log::ClearUnhandledErrors();
}

TEST_F(SceneTest, InstantiateCopiesTreeInjectsThenAwakes) {
  scenes.LoadSceneAsync("Level", LoadSceneMode::Single);
  Frames(1);
  auto templ = GameObject::CreateTemplate("ball");
  templ->AddComponent<Recorder>("ball");
  GameObject& child = GameObject::Create("highlight", &templ->GetTransform());
  // The target lies inside the template's tree. RemapReferences has to turn it into the copy's own
  // "highlight", or the copy would go on pointing into the template.
  templ->AddComponent<Pointer>().target = &child;
  templ->GetTransform().SetLocalPosition({1, 2, 0});
  gHooks.clear();

  // Has no Greeting of its own and finds the one in its parent, the project container.
  Container scene(&project);
  GameObject& copy = GameObject::Instantiate(*templ, *scenes.ActiveScene(), &scene);
  // Start is missing because Instantiate brings the copy only as far as OnEnable; Start waits for
  // a frame.
  EXPECT_EQ(gHooks, (std::vector<std::string>{"ball.Construct(project)", "ball.Awake", "ball.OnEnable"}));
  EXPECT_EQ(copy.GetComponent<Pointer>()->target, &copy.GetTransform().Find("highlight")->Owner());
  EXPECT_EQ(copy.GetTransform().Position(), Vec3(1, 2, 0));
  EXPECT_FALSE(templ->GetComponent<Recorder>()->IsActiveAndEnabled());  // templates never run
}

// A copy whose injection fails is not left behind, asleep and half injected: its parent keeps
// no trace of it and a later copy with what it needs goes live.
TEST_F(SceneTest, AnInstantiateWhoseInjectionFailsLeavesNothingAndARetryWorks) {
  struct NeedsGreeting : ComponentOf<NeedsGreeting> {
    // Unlike the Recorder's TryResolve, this needs the binding: with no Greeting to be found,
    // Resolve throws and the whole Instantiate fails.
    void Construct(Container& c) override { greeting = c.Resolve<Greeting>(); }
    std::shared_ptr<Greeting> greeting;
  };
  scenes.LoadSceneAsync("Level", LoadSceneMode::Single);
  Frames(1);
  auto templ = GameObject::CreateTemplate("ball");
  templ->AddComponent<Recorder>("ball");
  templ->AddComponent<NeedsGreeting>();
  GameObject& parent = *GameObject::Find("level");
  gHooks.clear();

  Container bare;
  // The two calls cover both ways to place a copy, under a parent and as a root of a scene.
  EXPECT_ANY_THROW(GameObject::Instantiate(*templ, &parent.GetTransform(), &bare));
  EXPECT_ANY_THROW(GameObject::Instantiate(*templ, *scenes.ActiveScene(), &bare));
  EXPECT_EQ(parent.GetTransform().ChildCount(), 0);
  EXPECT_EQ(AllObjects(), std::vector<std::string>{"level"});
  // Each attempt gets as far as the Recorder, which makes do without a greeting, and then fails. A
  // copy that never woke gets no OnDisable or OnDestroy either.
  EXPECT_EQ(gHooks, (std::vector<std::string>{"ball.Construct(none)", "ball.Construct(none)"}));

  Container scene(&project);
  GameObject& copy = GameObject::Instantiate(*templ, &parent.GetTransform(), &scene);
  EXPECT_TRUE(copy.GetComponent<NeedsGreeting>()->IsActiveAndEnabled());
  EXPECT_EQ(parent.GetTransform().ChildCount(), 1);
}

TEST_F(SceneTest, DestroyIsDeferredToEndOfFrame) {
  scenes.LoadSceneAsync("Level", LoadSceneMode::Single);
  Frames(1);
  GameObject* level = GameObject::Find("level");
  GameObject::Create("child", &level->GetTransform()).AddComponent<Recorder>("child");
  gHooks.clear();
  GameObject::Destroy(*level);
  // The object counts as destroyed at once, though its hooks wait for the frame.
  EXPECT_TRUE(level->IsDestroyed());
  EXPECT_TRUE(gHooks.empty());
  Frames(1);
  // OnDisable goes from the parent down, OnDestroy from the child up.
  EXPECT_EQ(gHooks, (std::vector<std::string>{"level.OnDisable", "child.OnDisable", "child.OnDestroy",
                                              "level.OnDestroy"}));
  EXPECT_TRUE(scenes.ActiveScene()->Roots().empty());
}

TEST_F(SceneTest, TransformHierarchySiblingsAndActivation) {
  scenes.LoadSceneAsync("Level", LoadSceneMode::Single);
  Frames(1);
  GameObject& parent = GameObject::Create("parent", *scenes.ActiveScene());
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  parent.GetTransform().SetLocalEulerAngles({0, 0, 90});
  parent.GetTransform().SetLocalScale({2, 2, 1});
  GameObject& a = GameObject::Create("a", &parent.GetTransform());
  GameObject& b = GameObject::Create("b", &parent.GetTransform());
  a.GetTransform().SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then position: (1, 0, 0) doubled is (2, 0, 0), turned by 90 degrees
  // about z is (0, 2, 0), and moved by the parent is (10, 2, 0).
  Vec3 world = a.GetTransform().Position();
  EXPECT_NEAR(world.x, 10.0f, 1e-4f);
  EXPECT_NEAR(world.y, 2.0f, 1e-4f);
  a.GetTransform().SetParent(nullptr);  // keeps its world position
  EXPECT_NEAR(a.GetTransform().Position().y, 2.0f, 1e-4f);
  // False keeps the local values instead of the world position. "b" moved up to index 0 when "a"
  // left, so "a" comes back behind it at 1.
  a.GetTransform().SetParent(&parent.GetTransform(), false);
  EXPECT_EQ(a.GetTransform().SiblingIndex(), 1);
  a.GetTransform().SetAsFirstSibling();
  EXPECT_EQ(&parent.GetTransform().GetChild(0), &a.GetTransform());
  EXPECT_EQ(b.GetTransform().SiblingIndex(), 1);

  auto& rec = b.AddComponent<Recorder>("b");
  gHooks.clear();
  parent.SetActive(false);
  EXPECT_FALSE(rec.IsActiveAndEnabled());
  EXPECT_EQ(GameObject::Find("b"), nullptr);
  parent.SetActive(true);
  // Waking again does not repeat Awake.
  EXPECT_EQ(gHooks, (std::vector<std::string>{"b.OnDisable", "b.OnEnable"}));
  // "b" is a child of "parent", so this would close a loop in the hierarchy.
  EXPECT_THROW(parent.GetTransform().SetParent(&b.GetTransform()), std::logic_error);
}

TEST_F(SceneTest, AwaitingALoadResumesOnTheFrameLoop) {
  bool loaded = false;
  auto load = [](SceneManager& s, bool& flag) -> Task<void> {
    auto op = s.LoadSceneAsync("Level", LoadSceneMode::Single);
    std::function<bool()> done = [op] { return op->IsDone(); };
    co_await WaitUntil(done);
    flag = true;
  };
  Task<void> task = load(scenes, loaded);
  EXPECT_FALSE(loaded);
  // A single frame is enough for both: the load is done early enough in it for the waiting
  // coroutine to resume in the same frame.
  Frames(1);
  EXPECT_TRUE(loaded);
}

namespace {
// Creates another root object when it wakes up, as level builders do.
class Spawner : public ComponentOf<Spawner> {
 public:
  void Awake() override {
    // Adds 20 roots while the scene is still waking its objects, so its set of roots changes
    // during the load.
    for (int i = 0; i < 20; ++i) GameObject::Create("spawned", *Owner().GetScene()).AddComponent<Recorder>("spawned");
  }
};
}  // namespace

TEST_F(SceneTest, AwakeMayCreateRootsWhileTheSceneLoads) {
  scenes.RegisterScene("Spawning", 5, [](Scene& scene, Container&) {
    GameObject::Create("spawner", scene).AddComponent<Spawner>();
  });
  scenes.LoadSceneAsync("Spawning", LoadSceneMode::Single);
  Frames(1);
  // The spawner itself and the 20 objects it made.
  EXPECT_EQ(scenes.ActiveScene()->Roots().size(), 21u);
  EXPECT_EQ(std::count(gHooks.begin(), gHooks.end(), "spawned.Awake"), 20);
}

namespace {
// Deactivates its own object when it is enabled, once armed.
class Hider : public ComponentOf<Hider> {
 public:
  void OnEnable() override {
    // Adding the component to an active object enables it straight away, so it stays unarmed until
    // the tree is set up.
    if (armed) Owner().SetActive(false);
  }
  bool armed = false;
};
}  // namespace

TEST_F(SceneTest, OnEnableThatDeactivatesItsObjectLeavesTheRestOfTheTreeAsleep) {
  scenes.LoadSceneAsync("Level", LoadSceneMode::Single);
  Frames(1);
  GameObject& parent = GameObject::Create("parent", *scenes.ActiveScene());
  auto& hider = parent.AddComponent<Hider>();
  auto& sibling = parent.AddComponent<Recorder>("sibling");
  auto& child = GameObject::Create("child", &parent.GetTransform()).AddComponent<Recorder>("child");
  parent.SetActive(false);
  hider.armed = true;
  // Switching the object off and on again sends OnEnable through the finished tree, now with the
  // hider armed. What comes after it must not be woken under an inactive object.
  parent.SetActive(true);
  EXPECT_FALSE(parent.ActiveSelf());
  EXPECT_FALSE(sibling.IsActiveAndEnabled());
  EXPECT_FALSE(child.IsActiveAndEnabled());
  // A component still registered for updates by mistake would give itself away here.
  Frames(1);
  EXPECT_EQ(sibling.updates, 0);
  EXPECT_EQ(child.updates, 0);
}

namespace {
// Logs its Start and Update calls; the first one may create another of its kind in Start.
class StartLogger : public ComponentOf<StartLogger> {
 public:
  explicit StartLogger(std::string tag = "", bool spawns = false) : tag(std::move(tag)), spawns(spawns) {}
  void Start() override {
    gHooks.push_back(tag + ".Start");
    // The new logger keeps the default of spawns = false, so the chain ends after one.
    if (spawns) GameObject::Create("late", *Owner().GetScene()).AddComponent<StartLogger>("late");
  }
  void Update() override { gHooks.push_back(tag + ".Update"); }
  std::string tag;
  bool spawns;
};
}  // namespace

TEST_F(SceneTest, ObjectCreatedInStartIsStartedBeforeItsFirstUpdate) {
  scenes.LoadSceneAsync("Level", LoadSceneMode::Single);
  Frames(1);
  GameObject::Create("first", *scenes.ActiveScene()).AddComponent<StartLogger>("first", true);
  gHooks.clear();
  // "late" comes into being during the first frame's Start calls. Two frames leave open in which
  // of them it starts; the test fixes just that Start comes once and before any Update.
  Frames(2);
  std::vector<std::string> late;
  // rfind with position 0 can match only at the beginning, which makes it a prefix test.
  std::copy_if(gHooks.begin(), gHooks.end(), std::back_inserter(late),
               [](const std::string& h) { return h.rfind("late.", 0) == 0; });
  ASSERT_FALSE(late.empty());
  EXPECT_EQ(late.front(), "late.Start");
  EXPECT_EQ(std::count(late.begin(), late.end(), "late.Start"), 1);
}

TEST_F(SceneTest, ComponentsInChildrenOfAnInactiveObjectAreFoundOnlyWhenAskedForInactiveOnes) {
  scenes.LoadSceneAsync("Level", LoadSceneMode::Single);
  Frames(1);
  GameObject& parent = GameObject::Create("parent", *scenes.ActiveScene());
  GameObject& child = GameObject::Create("child", &parent.GetTransform());
  auto& rec = child.AddComponent<Recorder>("child");
  parent.SetActive(false);
  // The parent is switched off itself, while the child is inactive only through it; both searches
  // have to treat the child's component alike. The search includes the object it starts from, as
  // the second round shows.
  for (const GameObject* from : {&parent, &child}) {
    EXPECT_EQ(from->GetComponentInChildren<Recorder>(), nullptr) << from->Name();
    EXPECT_EQ(from->GetComponentInChildren<Recorder>(true), &rec) << from->Name();
    std::vector<Recorder*> found;
    from->GetComponentsInChildren(found);
    EXPECT_TRUE(found.empty()) << from->Name();
    from->GetComponentsInChildren(found, true);
    EXPECT_EQ(found, std::vector<Recorder*>{&rec}) << from->Name();
  }
}

}  // namespace SceneTests
