#include <benchmark/benchmark.h>

#include "ball_pile_layout.h"
#include "platform/physics/physics_world.h"

namespace {

using namespace Kiln;

constexpr float kStep = 1.0f / 50.0f;
constexpr float kWidth = 5.6f;  // about the visible width of a level
constexpr float kWallHeight = 30.0f;

// A container of three walls with `count` balls (radius 0.1 to 0.15) dropped in a grid above
// the floor and left to settle into a pile. Sleeping is off, so every measured step solves the
// whole pile as it would while bursts keep stirring it.
void BuildPile(PhysicsWorld& world, int count) {
  world.SetSleepingAllowed(false);
  PhysicsBody& walls = world.CreateBody({.type = BodyType::Static});
  walls.AddCollider(ColliderDef::Box({kWidth + 1.0f, 1.0f}, {0.0f, -0.5f}));
  walls.AddCollider(ColliderDef::Box({1.0f, kWallHeight}, {-0.5f * kWidth - 0.5f, 0.5f * kWallHeight}));
  walls.AddCollider(ColliderDef::Box({1.0f, kWallHeight}, {0.5f * kWidth + 0.5f, 0.5f * kWallHeight}));

  for (const PhysicsBench::PileBall& ball : PhysicsBench::BallPileLayout(count, kWidth)) {
    world.CreateBody({.type = BodyType::Dynamic, .position = ball.position}).AddCollider(ColliderDef::Circle(ball.radius));
  }
  for (int i = 0; i < 150; ++i) world.Step(kStep);
}

void BM_Step(benchmark::State& state) {
  PhysicsWorld world;
  BuildPile(world, static_cast<int>(state.range(0)));
  std::int64_t events = 0;
  for (auto _ : state) {
    world.Step(kStep);
    events += static_cast<std::int64_t>(world.Contacts().size());
  }
  state.counters["contact_events_per_step"] =
      benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_Step)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
