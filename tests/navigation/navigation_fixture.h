#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "navigation/base/screen_template_list.h"
#include "navigation/screens_instances_manager.h"
#include "platform/async/awaitables.h"
#include "platform/scene/game_object.h"
#include "support/test_engine.h"

namespace NavigationTests {

// Lifecycle calls in the order they happened: "A.OnAppear", "B obtained", "B released", ...
using Journal = std::vector<std::string>;

// How long an appearance or disappearance takes: frames first, then game time; none: at once.
struct Timing {
  int frames = 0;
  double seconds = 0.0;
};

// A screen that records its lifecycle calls and animates for as long as it is told to.
template <class TBase, class Self>
class RecordingScreen : public TBase {
 public:
  Journal* journal = nullptr;
  Timing appear;
  Timing disappear;

  void OnAppear(std::function<void()> onComplete) override {
    Record("OnAppear");
    Animate(appear, [this, onComplete] { TBase::OnAppear(onComplete); });
  }
  void OnDisappear(std::function<void()> onComplete) override {
    Record("OnDisappear");
    Animate(disappear, [this, onComplete] { TBase::OnDisappear(onComplete); });
  }
  void OnBecameActive() override {
    Record("OnBecameActive");
    TBase::OnBecameActive();
  }
  void OnBecameInactive() override {
    Record("OnBecameInactive");
    TBase::OnBecameInactive();
  }
  std::unique_ptr<Kiln::Component> Clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }

  using TBase::BindData;

 private:
  void Record(const std::string& call) {
    if (journal) journal->push_back(this->Owner().Name() + "." + call);
  }
  void Animate(Timing timing, std::function<void()> done) { Finish(timing, this->Lifetime().Watch(), std::move(done)).Forget(); }
  static Kiln::Task<void> Finish(Timing timing, std::weak_ptr<const void> alive, std::function<void()> done) {
    for (int i = 0; i < timing.frames; ++i) co_await Kiln::NextFrame();
    if (timing.seconds > 0.0) co_await Kiln::Delay(timing.seconds);
    if (!alive.expired()) done();
  }
};

// Passes every call on to the real manager and records "<name> obtained" and "<name> released".
template <class TBase>
class RecordingManager : public Corvel::Navigation::IScreensInstancesManager<TBase> {
 public:
  using Corvel::Navigation::IScreensInstancesManager<TBase>::GetInstanceFor;

  RecordingManager(std::shared_ptr<Corvel::Navigation::IScreensInstancesManager<TBase>> inner, Journal& journal)
      : _inner(std::move(inner)), _journal(journal) {}

  TBase* GetInstanceFor(const Corvel::Navigation::ScreenType<TBase>& type) override {
    TBase* screen = _inner->GetInstanceFor(type);
    _journal.push_back(screen->Owner().Name() + " obtained");
    return screen;
  }
  void ReleaseInstance(TBase* screen) override {
    _journal.push_back(screen->Owner().Name() + " released");
    _inner->ReleaseInstance(screen);
  }

 private:
  std::shared_ptr<Corvel::Navigation::IScreensInstancesManager<TBase>> _inner;
  Journal& _journal;
};

// An engine with one loaded scene holding the navigator root, and screen templates.
class NavigationTest : public ::testing::Test {
 protected:
  static constexpr const char* kSceneName = "Screens";

  // Loads the scene; `compose` runs inside its builder, after the root has been made.
  void LoadScene(std::function<void(Kiln::Scene&, Kiln::Container&)> compose = {}) {
    engine->Scenes().RegisterScene(kSceneName, 0, [this, compose](Kiln::Scene& scene, Kiln::Container& container) {
      root = &Kiln::GameObject::Create("NavigatorRoot", scene);
      sceneContainer = &container;
      if (compose) compose(scene, container);
    });
    engine->Scenes().LoadSceneAsync(kSceneName, Kiln::LoadSceneMode::Single);
    engine->RunFrame();
  }

  // A template named `name` carrying a screen of type T.
  template <class T>
  std::shared_ptr<const Kiln::GameObject> MakeTemplate(const std::string& name, bool poolable = false,
                                                           Timing appear = {}, Timing disappear = {}) {
    std::shared_ptr<Kiln::GameObject> object = Kiln::GameObject::CreateTemplate(name);
    T& screen = object->AddComponent<T>();
    screen.journal = &journal;
    screen.SetPoolable(poolable);
    screen.appear = appear;
    screen.disappear = disappear;
    return object;
  }

  // The names of the root's children, in sibling order (inactive ones in brackets).
  std::vector<std::string> Children() const {
    std::vector<std::string> names;
    for (int i = 0; i < root->GetTransform().ChildCount(); ++i) {
      const Kiln::GameObject& child = root->GetTransform().GetChild(i).Owner();
      names.push_back(child.ActiveSelf() ? child.Name() : "[" + child.Name() + "]");
    }
    return names;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->RunFrame();
  }

  Journal journal;
  TestSupport::TestEngine engine;
  Kiln::GameObject* root = nullptr;
  Kiln::Container* sceneContainer = nullptr;
};

}  // namespace NavigationTests

#include "navigation/queue/queue_screen.h"
#include "navigation/stack/stack_screen.h"

namespace NavigationTests {

struct StackA final : RecordingScreen<Corvel::Navigation::Stack::StackScreen, StackA> {};
struct StackB final : RecordingScreen<Corvel::Navigation::Stack::StackScreen, StackB> {};
struct StackC final : RecordingScreen<Corvel::Navigation::Stack::StackScreen, StackC> {};
// No template carries it.
struct StackMissing final : RecordingScreen<Corvel::Navigation::Stack::StackScreen, StackMissing> {};

struct QueueA final : RecordingScreen<Corvel::Navigation::Queue::QueueScreen, QueueA> {
  int payload = 0;
};
struct QueueB final : RecordingScreen<Corvel::Navigation::Queue::QueueScreen, QueueB> {};
struct QueueC final : RecordingScreen<Corvel::Navigation::Queue::QueueScreen, QueueC> {};
struct QueueMissing final : RecordingScreen<Corvel::Navigation::Queue::QueueScreen, QueueMissing> {};

// The timings the lifecycle tables run under.
struct TimingCase {
  const char* name;
  Timing timing;
  // Frames after which every transition started with this timing has finished.
  int settleFrames;
};
inline const TimingCase kTimingCases[] = {
    {"AtOnce", {}, 0},
    {"ThreeFrames", {3, 0.0}, 3},
    {"QuarterSecond", {0, 0.25}, 20},
};

}  // namespace NavigationTests
