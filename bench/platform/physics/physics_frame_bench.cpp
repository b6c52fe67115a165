#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "ball_pile_layout.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/game_object.h"

namespace {

using namespace Kiln;

constexpr float kWidth = 5.6f;  // about the visible width of a level
constexpr float kHeight = 30.0f;

// A ball's own component, so that contact delivery reaches scene code.
class HitCounter : public ComponentOf<HitCounter> {
 public:
  void OnCollisionEnter2D(const Collision2D&) override { ++hits; }
  int hits = 0;
};

// An engine with three walls and `count` balls (Rigidbody2D, CircleCollider2D, HitCounter) as
// scene objects, dropped in a grid and settled into a pile for 150 frames of one step each: the
// pile of the world benchmark, made of scene objects. Sleeping is off, so every step solves the
// whole pile.
class BallScene {
 public:
  explicit BallScene(int count) {
    EngineOptions options;
    options.dataDir = _dir;
    _engine = std::make_unique<Engine>(options);
    _engine->Physics().World().SetSleepingAllowed(false);
    _engine->Scenes().RegisterScene("Bench", 0, [count](Scene& scene, Container&) { Build(scene, count); });
    _engine->Scenes().LoadSceneAsync("Bench", LoadSceneMode::Single);
    for (int i = 0; i < 150; ++i) Frame();
  }
  ~BallScene() {
    _engine.reset();
    std::filesystem::remove_all(_dir);
  }

  void Frame() { _engine->RunFrame(_engine->Loop().Time().fixedDeltaTime); }
  void BareStep() { _engine->Physics().World().Step(_engine->Loop().Time().fixedDeltaTime); }

 private:
  static void Build(Scene& scene, int count) {
    auto wall = [&](Vec2 position, Vec2 size) {
      GameObject& object = GameObject::Create("wall", scene);
      object.GetTransform().SetPosition({position, 0.0f});
      object.AddComponent<BoxCollider2D>().SetSize(size);
    };
    wall({0.0f, -0.5f}, {kWidth + 2.0f, 1.0f});
    wall({-0.5f * kWidth - 0.5f, 0.5f * kHeight}, {1.0f, kHeight});
    wall({0.5f * kWidth + 0.5f, 0.5f * kHeight}, {1.0f, kHeight});
    for (const PhysicsBench::PileBall& layout : PhysicsBench::BallPileLayout(count, kWidth)) {
      GameObject& ball = GameObject::Create("ball", scene);
      ball.GetTransform().SetPosition({layout.position, 0.0f});
      ball.AddComponent<Rigidbody2D>();
      ball.AddComponent<CircleCollider2D>().SetRadius(layout.radius);
      ball.AddComponent<HitCounter>();
    }
  }
  std::filesystem::path _dir =
      std::filesystem::temp_directory_path() / ("cb-bench-physics-" + std::to_string(getpid()));
  std::unique_ptr<Engine> _engine;
};

// One frame of the whole engine holding exactly one fixed step: transform sync, the step, poses
// written back, contact delivery to components, the components' hooks and the rest of the loop.
void BM_EngineFrame(benchmark::State& state) {
  BallScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same world stepped bare, for comparison.
void BM_BareWorldStep(benchmark::State& state) {
  BallScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.BareStep();
}
BENCHMARK(BM_BareWorldStep)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
