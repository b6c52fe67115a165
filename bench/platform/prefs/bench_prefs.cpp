#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/prefs/preference_store.h"

namespace {

// A store in a fresh temporary folder, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "chainburst-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    _folder = pattern;
    _store = Kiln::PreferenceStore::Open(_folder / "prefs.db");
  }
  ~BenchStore() {
    _store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
  }
  Kiln::PreferenceStore& Store() { return *_store; }

 private:
  std::filesystem::path _folder;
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
  bench.Store().SetInt("player_score", 12);
  for (auto _ : state) benchmark::DoNotOptimize(bench.Store().GetInt("player_score"));
}
BENCHMARK(BM_GetInt);

}  // namespace

BENCHMARK_MAIN();
