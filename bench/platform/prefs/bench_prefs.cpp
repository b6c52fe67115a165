/*
 * Times integer writes and reads on a preference store, each benchmark opening its own database
 * file before the timed loop starts.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"
#include "platform/prefs/preference_store.h"

namespace {

// A store in a fresh temporary folder, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    _store = Kiln::PreferenceStore::Open(_folder.Path() / "prefs.db");
  }
  ~BenchStore() {
    _store.reset();
  }
  Kiln::PreferenceStore& Store() { return *_store; }

 private:
  // Declared before the store, so it is destroyed after it and the database's folder outlives its
  // user.
  BenchSupport::TempFolder _folder;
  std::unique_ptr<Kiln::PreferenceStore> _store;
};

void BM_SetInt(benchmark::State& state) {
  BenchStore bench;
  int32_t value = 0;
  for (auto _ : state) bench.Store().SetInt("player_score", ++value);
}
BENCHMARK(BM_SetInt);

void BM_GetInt(benchmark::State& state) {
  BenchStore bench;
  // Written once before timing, so the loop reads a key that exists.
  bench.Store().SetInt("player_score", 12);
  for (auto _ : state) benchmark::DoNotOptimize(bench.Store().GetInt("player_score"));
}
BENCHMARK(BM_GetInt);

}  // namespace

BENCHMARK_MAIN();
