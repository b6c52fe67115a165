#include <benchmark/benchmark.h>

#include <vector>

#include "platform/async/completion_source.h"
#include "platform/async/task.h"

namespace {

Kiln::Task<void> AwaitShared(Kiln::Task<int>& shared, int& resumed) {
  resumed += co_await shared;
}

Kiln::Task<int> Ready(Kiln::CompletionSource<> source) {
  co_await source;
  co_return 1;
}

// Many coroutines awaiting one task (a "ready" task shared by many services): the time to
// start them all, complete the task and resume every one of them.
void BM_ThousandAwaitersOfOneTask(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<Kiln::Task<void>> awaiters;
  awaiters.reserve(count);
  for (auto _ : state) {
    Kiln::CompletionSource<> source;
    Kiln::Task<int> shared = Ready(source);
    int resumed = 0;
    for (int i = 0; i < count; ++i) awaiters.push_back(AwaitShared(shared, resumed));
    source.SetResult();
    if (resumed != count) state.SkipWithError("not every awaiter resumed");
    state.PauseTiming();
    awaiters.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ThousandAwaitersOfOneTask)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
