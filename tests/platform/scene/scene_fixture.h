#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/async/task_scheduler.h"
#include "platform/di/container.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"

namespace SceneTests {

using namespace Kiln;

// The hooks called so far, as "tag.Hook".
inline std::vector<std::string> gHooks;

inline long HookCount(const std::string& hook) { return std::count(gHooks.begin(), gHooks.end(), hook); }

struct Greeting {
  std::string text;
};

class Recorder : public ComponentOf<Recorder> {
 public:
  explicit Recorder(std::string tag = "") : tag(std::move(tag)) {}
  void Construct(Container& c) override {
    auto g = c.TryResolve<Greeting>();
    gHooks.push_back(tag + ".Construct(" + (g ? g->text : "none") + ")");
  }
  void Awake() override { gHooks.push_back(tag + ".Awake"); }
  void OnEnable() override { gHooks.push_back(tag + ".OnEnable"); }
  void OnDisable() override { gHooks.push_back(tag + ".OnDisable"); }
  void Start() override { gHooks.push_back(tag + ".Start"); }
  void Update() override { ++updates; }
  void OnDestroy() override { gHooks.push_back(tag + ".OnDestroy"); }
  std::string tag;
  int updates = 0;
};

// Holds a reference to a child: copies must point to their own child.
class Pointer : public ComponentOf<Pointer> {
 public:
  void RemapReferences(const CloneMap& map) override { target = map.Map(target); }
  GameObject* target = nullptr;
};

// "Bootstrap" (build index 0) holds "entry", "Level" (2) holds "level"; the project container
// offers a Greeting.
class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    gHooks.clear();
    scenes.SetProjectContainer(&project);
    project.BindInstance(std::make_shared<Greeting>(Greeting{"project"}));
    scenes.RegisterScene("Bootstrap", 0, [](Scene& scene, Container&) {
      GameObject::Create("entry", scene).AddComponent<Recorder>("entry");
    });
    scenes.RegisterScene("Level", 2, [](Scene& scene, Container& c) {
      gHooks.push_back("build Level");
      auto greeting = c.Resolve<Greeting>();
      GameObject::Create("level", scene).AddComponent<Recorder>("level");
    });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(1.0 / 60.0);
      loop.RunFrame();
    }
  }
  // The names of every object held by the loaded scenes and the persistent one, live or not.
  std::vector<std::string> AllObjects() {
    std::vector<std::string> names;
    ForEachObject([&](GameObject& object) { names.push_back(object.Name()); });
    std::sort(names.begin(), names.end());
    return names;
  }
  // An object held by a scene, live or not (being destroyed, say); nullptr if none.
  GameObject* Held(const std::string& name) {
    GameObject* held = nullptr;
    ForEachObject([&](GameObject& object) {
      if (!held && object.Name() == name) held = &object;
    });
    return held;
  }
  SteppedClock clock;
  FrameLoop loop{clock};
  TaskScheduler scheduler{loop};
  Container project;
  SceneManager scenes{loop};

 private:
  template <class Fn>
  void ForEachObject(Fn fn) {
    std::vector<Scene*> held = scenes.LoadedScenes();
    held.push_back(&scenes.PersistentScene());
    for (Scene* scene : held) {
      for (auto& root : scene->Roots()) Visit(*root, fn);
    }
  }
  template <class Fn>
  static void Visit(GameObject& object, Fn& fn) {
    fn(object);
    for (auto& child : object.Children()) Visit(*child, fn);
  }
};

}  // namespace SceneTests
