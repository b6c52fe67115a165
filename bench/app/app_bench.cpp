/*
 * Measures small engine operations one at a time, from container lookups and signals to task
 * resumption, preferences and bare frames. The container and signal cases work on a local object;
 * the others build a BenchEngine before their loop, so starting and tearing down the engine stay
 * outside the measured time. Values that would otherwise go unused pass through DoNotOptimize, so
 * that the compiler can't discard the work that made them.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>
#include <unistd.h>

#include "platform/async/awaitables.h"
#include "platform/di/container.h"
#include "platform/di/signal_bus.h"
#include "platform/engine/engine.h"

namespace {

struct Service {
  int value = 1;
};
struct Ping {
  int value;
};

// An engine on a fresh data folder, removed afterwards.
class BenchEngine {
 public:
  // The process id in the folder name keeps two runs at the same time from sharing data.
  BenchEngine() : _dir(std::filesystem::temp_directory_path() / ("bench_app_" + std::to_string(getpid()))) {
    Kiln::EngineOptions options;
    options.dataDir = _dir;
    _engine = std::make_unique<Kiln::Engine>(options);
  }
  ~BenchEngine() {
    // The engine goes first, because its data folder is deleted on the next line.
    _engine.reset();
    std::filesystem::remove_all(_dir);
  }
  Kiln::Engine& operator*() { return *_engine; }

 private:
  std::filesystem::path _dir;
  std::unique_ptr<Kiln::Engine> _engine;
};

void BM_ResolveSingle(benchmark::State& state) {
  Kiln::Container container;
  container.Bind<Service>().AsSingle();
  for (auto _ : state) benchmark::DoNotOptimize(container.Resolve<Service>());
}
BENCHMARK(BM_ResolveSingle);

void BM_FireSignalToTenSubscribers(benchmark::State& state) {
  Kiln::SignalBus bus;
  bus.DeclareSignal<Ping>();
  int sum = 0;
  std::vector<Kiln::Subscription> subscriptions;
  // The subscriptions are kept in a vector that outlives the timed loop. Each handler adds the
  // signal's value, so one Fire of Ping{1} raises sum by 10.
  for (int i = 0; i < 10; ++i) subscriptions.push_back(bus.Subscribe<Ping>([&sum](const Ping& p) { sum += p.value; }));
  for (auto _ : state) bus.Fire(Ping{1});
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_FireSignalToTenSubscribers);

Kiln::Task<void> AwaitNextFrame() { co_await Kiln::NextFrame(); }

// Starting a task that waits for the next frame, and the frame that resumes it.
void BM_TaskAwaitingNextFrame(benchmark::State& state) {
  BenchEngine engine;
  for (auto _ : state) {
    Kiln::Task<void> task = AwaitNextFrame();
    (*engine).RunFrame();
    benchmark::DoNotOptimize(task.IsCompleted());
  }
}
BENCHMARK(BM_TaskAwaitingNextFrame);

void BM_PreferenceIntWriteAndRead(benchmark::State& state) {
  BenchEngine engine;
  int32_t i = 0;
  // The value grows on each pass, so a write never repeats the number stored just before it.
  for (auto _ : state) {
    (*engine).Prefs().SetInt("player_score", ++i);
    benchmark::DoNotOptimize((*engine).Prefs().GetInt("player_score"));
  }
}
BENCHMARK(BM_PreferenceIntWriteAndRead);

void BM_EmptyFrame(benchmark::State& state) {
  BenchEngine engine;
  for (auto _ : state) (*engine).RunFrame();
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
