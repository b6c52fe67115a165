// One frame of a level full of spawned balls (fixed steps, per-frame and after-frame steps, and
// drawing into the offscreen target and presenting it, as the game's render phase does), beside
// the bare physics step of the same world. The level world steps with continuous collision, as in
// the game. Only the figures are printed: the game's log lines are dropped.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/level_composition.h"
#include "support/temp_folder.h"
#include "game/game_service_interface.h"
#include "game/level/spawned_ball.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace {

class LevelWithBalls {
 public:
  LevelWithBalls(int balls, bool draw) {
    Kiln::Log::SetSink([](Kiln::LogLevel, const std::string&) {});
    Kiln::EngineOptions options;
    options.dataDir = _folder.Path();
    options.renderer = draw;
    options.render.headless = true;
    options.seed = 1;  // the same showers in every benchmark
    _engine = std::make_unique<Kiln::Engine>(options);
    App::ComposeForLevels(*_engine, CB_ASSETS_DIR);
    Kiln::Container& project = _engine->ProjectContainer();
    project.Resolve<Game::IGameService>()->TryStartLevel(0);
    _engine->RunFrame();

    auto& factory = *_engine->Scenes().ActiveScene()->GetContainer()->Resolve<App::Level::SpawnedBall::Factory>();
    for (int i = 0; i < balls; ++i) {
      App::Level::SpawnedBall& ball = factory.Create();
      ball.GetTransform().SetPosition({-3.0f + 0.2f * static_cast<float>(i % 30), 2.0f + 0.2f * static_cast<float>(i / 30), 0});
      ball.OnSpawnBall();
    }
    _engine->Advance(3.0);  // let the shower land and settle
  }
  Kiln::Engine& Engine() { return *_engine; }
  // The Box2D step of the level's world alone.
  void Step() { _engine->Physics().World().Step(1.0f / 50.0f); }

 private:
  BenchSupport::TempFolder _folder;
  std::unique_ptr<Kiln::Engine> _engine;
};

// Both benchmarks run the same iterations, a whole frame and then a bare step of the world, so that
// both meet the same states of the landing shower. The count of iterations is fixed for the same
// reason (left to the library, each benchmark would stop after a count of its own, and the later
// frames cost more: the shower bursts the level's explosive balls, whose balls fall too): 200
// iterations are four seconds of play, in which the shower lands, the level is won and its
// "Level complete!" window opens over the falling balls.
constexpr int kIterations = 200;

// The time reported is the frame's. The bare step is timed in the same iterations, right after
// it, so that a machine's changing speed (other work on the host) moves both alike:
// frame_over_bare is what the level's frame costs over Box2D's step of its world.
void BM_LevelFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  LevelWithBalls level(static_cast<int>(state.range(0)), false);
  Clock::duration frames{}, steps{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    level.Engine().RunFrame(1.0 / 50.0);  // one fixed step per frame
    const Clock::time_point framed = Clock::now();
    level.Step();
    const Clock::time_point stepped = Clock::now();
    frames += framed - start;
    steps += stepped - framed;
    state.SetIterationTime(std::chrono::duration<double>(framed - start).count());
  }
  state.counters["bare_step_ms"] = std::chrono::duration<double, std::milli>(steps).count() / kIterations;
  state.counters["frame_over_bare"] = std::chrono::duration<double>(frames) / std::chrono::duration<double>(steps);
}

void BM_LevelFrameDrawn(benchmark::State& state) {
  LevelWithBalls level(static_cast<int>(state.range(0)), true);
  for (auto _ : state) {
    level.Engine().RunFrame(1.0 / 50.0);
    level.Engine().Render().DrawFrame();
    // Presenting makes SDL carry out the frame's drawing commands.
    level.Engine().Render().Device().Present();
    state.PauseTiming();
    level.Step();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_LevelFrame)->Arg(100)->Arg(500)->Arg(1000)->Arg(5000)->Iterations(kIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrameDrawn)->Arg(100)->Arg(500)->Arg(1000)->Arg(5000)->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
