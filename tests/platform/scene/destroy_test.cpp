/*
 * Checks that destroying objects and unloading scenes stay orderly when the hooks called on the
 * way move objects about or throw. A round loads "Level", adds a few objects with Recorder
 * components, clears gHooks so that only the teardown is logged, asks for the destroy or unload
 * and runs one frame to carry it out. The hook counts are then compared with the objects the
 * scenes still hold. Both tests run several rounds on one fixture, so whatever outlives a round
 * has to be cleared by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "scene_fixture.h"
#include "support/log_capture.h"

namespace SceneTests {
namespace {

// Runs an action from its object's OnDisable or OnDestroy, as game code may.
class HookAction : public ComponentOf<HookAction> {
 public:
  // The action is tied to one of the two hooks, so a case can move an object either while the tree
  // is being disabled or while it is being destroyed.
  HookAction(bool inDisable, std::function<void()> action) : inDisable(inDisable), action(std::move(action)) {}
  void OnDisable() override {
    if (inDisable) action();
  }
  void OnDestroy() override {
    if (!inDisable) action();
  }
  bool inDisable;
  std::function<void()> action;
};

// The recorder's tag is the object's name, so a name from AllObjects and a hook such as
// "late.OnDestroy" can be matched to each other.
GameObject& Make(const std::string& name, Scene& scene) {
  GameObject& object = GameObject::Create(name, scene);
  object.AddComponent<Recorder>(name);
  return object;
}

GameObject& Make(const std::string& name, GameObject& parent) {
  GameObject& object = GameObject::Create(name, &parent.GetTransform());
  object.AddComponent<Recorder>(name);
  return object;
}

TEST_F(SceneTest, HooksThatMoveObjectsWhileTheyAreDestroyedGiveEveryObjectItsHooksOnce) {
  // "Level" holds the roots "level", "early", "dying" (with "child") and "late"; "keeper" is in the
  // persistent scene. A hook of "dying" moves one object while "dying" is destroyed (or its scene
  // unloaded); whatever is gone has had OnDisable and OnDestroy once, whatever stays has had neither.
  struct Case {
    const char* name;
    bool unload;       // the scene is unloaded; otherwise "dying" is destroyed
    bool destroyLate;  // "late" is destroyed in the same frame as well
    bool inDisable;    // the move is made by OnDisable rather than OnDestroy
    const char* moved;
    const char* under;  // nullptr: a root of its scene
    // In alphabetical order, because AllObjects sorts the names it returns.
    std::vector<std::string> survivors;
  };
  // Moving works against the moved object both ways: "late" put under "dying" goes down with it,
  // and "child" taken out from under it is destroyed all the same. After an unload just "keeper"
  // is left, even if "child" was moved under it.
  const std::vector<Case> cases = {
      {"a doomed sibling under the dying object", false, true, false, "late", "dying", {"early", "keeper", "level"}},
      {"a live sibling under the dying object", false, false, false, "late", "dying", {"early", "keeper", "level"}},
      {"an earlier live sibling under the dying object", false, false, false, "early", "dying",
       {"keeper", "late", "level"}},
      {"a live sibling under the dying object as it is disabled", false, false, true, "late", "dying",
       {"early", "keeper", "level"}},
      {"its child out from under it to a live object", false, false, false, "child", "keeper",
       {"early", "keeper", "late", "level"}},
      {"its child out from under it to a root", false, false, false, "child", nullptr,
       {"early", "keeper", "late", "level"}},
      {"its child out from under it as it is disabled", false, false, true, "child", "keeper",
       {"early", "keeper", "late", "level"}},
      {"a later root under the dying object", true, false, false, "late", "dying", {"keeper"}},
      {"an earlier root under the dying object", true, false, false, "early", "dying", {"keeper"}},
      {"a later root under the dying object as it is disabled", true, false, true, "late", "dying", {"keeper"}},
      {"its child out from under it to a persistent object", true, false, false, "child", "keeper", {"keeper"}},
      {"its child out from under it to a root", true, false, false, "child", nullptr, {"keeper"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A Single load replaces the scene left by the previous case, so the roots are fresh each
    // time.
    scenes.LoadSceneAsync("Level", LoadSceneMode::Single);
    Frames(1);
    Scene& level = *scenes.ActiveScene();
    Make("early", level);
    GameObject& dying = Make("dying", level);
    Make("child", dying);
    GameObject& late = Make("late", level);
    Make("keeper", scenes.PersistentScene());
    // An empty string stands for "make it a root", since a std::string cannot be built from a null
    // pointer.
    std::string moved = c.moved, under = c.under ? c.under : "";
    dying.AddComponent<HookAction>(c.inDisable, [this, moved, under] {
      // Held walks the scene trees and so also finds objects in the middle of their teardown,
      // which the hook needs for "dying" itself.
      GameObject* object = Held(moved);
      GameObject* parent = under.empty() ? nullptr : Held(under);
      ASSERT_NE(object, nullptr);
      object->GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr);
    });
    // Lets the new objects start before the log is cleared.
    Frames(1);
    gHooks.clear();

    if (c.unload) {
      scenes.UnloadSceneAsync("Level");
    } else {
      GameObject::Destroy(dying);
      if (c.destroyLate) GameObject::Destroy(late);
    }
    // The calls above are requests; the hooks, and with them the move, run in this frame.
    Frames(1);

    EXPECT_EQ(AllObjects(), c.survivors);
    for (const char* name : {"level", "early", "dying", "child", "late", "keeper"}) {
      SCOPED_TRACE(name);
      bool survives = std::find(c.survivors.begin(), c.survivors.end(), name) != c.survivors.end();
      // An exact count catches both mistakes: a survivor that was disabled by the move, and an
      // object torn down twice, once with its old parent and once with its new one.
      EXPECT_EQ(HookCount(std::string(name) + ".OnDisable"), survives ? 0 : 1);
      EXPECT_EQ(HookCount(std::string(name) + ".OnDestroy"), survives ? 0 : 1);
      if (survives) EXPECT_NE(GameObject::Find(name), nullptr);
    }
    // The persistent scene is not replaced by the next load, so a "keeper" left here would be
    // listed twice in the next case.
    GameObject::Destroy(*scenes.PersistentScene().FindRoot("keeper"));
    Frames(1);
  }
}

// Fails in OnDestroy.
class Breaks : public ComponentOf<Breaks> {
 public:
  void OnDestroy() override { throw std::runtime_error("a broke"); }
};

TEST_F(SceneTest, ADestroyHookThatThrowsIsLoggedAndEverythingElseIsStillDestroyed) {
  for (bool unload : {false, true}) {
    SCOPED_TRACE(unload ? "unload" : "destroy");
    TestSupport::LogCapture log;
    Log::ClearUnhandledErrors();
    scenes.LoadSceneAsync("Level", LoadSceneMode::Single);
    Frames(1);
    Scene& level = *scenes.ActiveScene();
    // The failing component shares "a" with a Recorder and has "b" below it and "c" beside it, so
    // the counts show whether the exception costs a neighbour, a child or another root its hooks.
    GameObject& a = GameObject::Create("a", level);
    a.AddComponent<Breaks>();
    a.AddComponent<Recorder>("a");
    Make("b", a);
    GameObject& c = Make("c", level);
    Frames(1);
    gHooks.clear();

    if (unload) {
      scenes.UnloadSceneAsync("Level");
    } else {
      GameObject::Destroy(a);
      GameObject::Destroy(c);
    }
    Frames(1);

    EXPECT_EQ(Log::UnhandledErrors(), std::vector<std::string>{"a broke"});
    for (const char* name : {"a", "b", "c"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(HookCount(std::string(name) + ".OnDisable"), 1);
      EXPECT_EQ(HookCount(std::string(name) + ".OnDestroy"), 1);
    }
    // "level" comes from the scene's builder and is not destroyed here, so it goes only with its
    // scene.
    EXPECT_EQ(AllObjects(), unload ? std::vector<std::string>{} : std::vector<std::string>{"level"});
  }
  // The error list is static and would otherwise carry over into later tests.
  Log::ClearUnhandledErrors();
}

}  // namespace
}  // namespace SceneTests
