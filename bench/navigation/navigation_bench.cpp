#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "navigation/stack/stack_navigator.h"
#include "navigation/stack/stack_screens_instances_manager.h"
#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"

namespace {

using namespace Kiln;
using Corvel::Navigation::Stack::StackNavigator;
using Corvel::Navigation::Stack::StackScreen;
using Corvel::Navigation::Stack::StackScreensInstancesManager;

class BenchScreen : public StackScreen {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<BenchScreen>(*this); }
  using StackScreen::BindData;
  // One after-frame step of the screen's binders.
  void RunBinders() { LateUpdate(); }
};

class OtherScreen : public StackScreen {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<OtherScreen>(*this); }
};

// An engine with a loaded scene holding a navigator root, and a stack navigator over pooled
// screens whose transitions complete at once.
class NavigatorScene {
 public:
  NavigatorScene() {
    EngineOptions options;
    options.dataDir = _dir;
    _engine = std::make_unique<Engine>(options);
    _engine->Scenes().RegisterScene("Bench", 0, [this](Scene& scene, Container& container) {
      _root = &GameObject::Create("NavigatorRoot", scene);
      _container = &container;
    });
    _engine->Scenes().LoadSceneAsync("Bench", LoadSceneMode::Single);
    _engine->RunFrame();
    Corvel::Navigation::Base::ScreenTemplateList templates{Template<BenchScreen>("Bench"), Template<OtherScreen>("Other")};
    auto root = std::shared_ptr<Transform>(&_root->GetTransform(), [](Transform*) {});
    navigator = std::make_unique<StackNavigator>(
        std::make_shared<StackScreensInstancesManager>(*_container, templates, _root->GetTransform()), root);
  }
  ~NavigatorScene() {
    navigator.reset();
    _engine.reset();
    std::filesystem::remove_all(_dir);
  }

  std::unique_ptr<StackNavigator> navigator;

 private:
  template <class T>
  static std::shared_ptr<const GameObject> Template(const std::string& name) {
    std::shared_ptr<GameObject> object = GameObject::CreateTemplate(name);
    object->AddComponent<T>().SetPoolable(true);
    return object;
  }

  std::filesystem::path _dir =
      std::filesystem::temp_directory_path() / ("cb-bench-navigation-" + std::to_string(getpid()));
  std::unique_ptr<Engine> _engine;
  GameObject* _root = nullptr;
  Container* _container = nullptr;
};

// A push over a screen and the pop back, both served from the pool after the first round.
void BM_StackPushPopPooled(benchmark::State& state) {
  NavigatorScene scene;
  scene.navigator->Push<OtherScreen>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.navigator->Push<BenchScreen>());
    scene.navigator->Pop();
  }
}
BENCHMARK(BM_StackPushPopPooled)->Unit(benchmark::kNanosecond);

// One frame's pass of a screen's 20 integer binders; Arg(1): every value changes each frame,
// Arg(0): none does.
void BM_DataBindersFrame(benchmark::State& state) {
  NavigatorScene scene;
  BenchScreen* screen = scene.navigator->Push<BenchScreen>();
  const bool changing = state.range(0) != 0;
  int source = 0;
  int sink = 0;
  for (int i = 0; i < 20; ++i) {
    screen->BindData<int>([&source, i] { return source + i; }, [&sink](const int& v) { sink += v; });
  }
  for (auto _ : state) {
    if (changing) ++source;
    screen->RunBinders();
  }
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_DataBindersFrame)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
