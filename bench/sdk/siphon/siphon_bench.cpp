#include <benchmark/benchmark.h>
#include <httplib.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/sdk_environment.h"
#include "support/temp_folder.h"
#include "platform/engine/engine.h"
#include "sdk/core/kestrel.h"
#include "sdk/siphon/siphon.h"
#include "sdk/siphon/siphon_storage.h"

namespace {

using KestrelSdk::Core::Kestrel;
using KestrelSdk::Core::Utils::Json;
using KestrelSdk::Siphon::EventData;
using KestrelSdk::Siphon::Siphon;
using KestrelSdk::Siphon::SiphonStorage;

// A collector on 127.0.0.1 that accepts everything.
class Collector {
 public:
  Collector() {
    _server.Post(".*", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    _port = _server.bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("no port for the collector");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Collector() {
    _server.stop();
    _thread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

 private:
  httplib::Server _server;
  std::thread _thread;
  int _port = 0;
};

// The SDK with the collector on an engine in a fresh data folder. `baseUrl` empty: an address
// the collector refuses to send to, so that nothing but queuing happens.
class BenchSdk {
 public:
  explicit BenchSdk(const std::string& baseUrl) {
    Kiln::EngineOptions options;
    options.dataDir = _folder.Path();
    _engine = std::make_unique<Kiln::Engine>(options);
    Kestrel::Configure(BenchSupport::SdkEnvironment(*_engine, baseUrl.empty() ? "http://collector.example.com" : baseUrl));
    auto start = Kestrel::Initialize("bench-token");
    Pump([&] { return start.IsCompleted(); });
    Siphon::Initialize();
    Pump([&] { return _engine->Http().PendingCount() == 0; });
  }
  ~BenchSdk() {
    Siphon::Shutdown();
    Kestrel::Shutdown();
    _engine.reset();
  }

  template <class Done>
  void Pump(Done done) {
    while (!done()) {
      _engine->RunFrame(0.0);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  // Lets every debounced write run (stepped time), so no waits pile up.
  void Drain() { _engine->Advance(0.6, 0.1); }
  Kiln::Engine& Engine() { return *_engine; }

 private:
  BenchSupport::TempFolder _folder;
  std::unique_ptr<Kiln::Engine> _engine;
};

Json Params(int i) { return Json{{"level", i % 120}, {"stars", 3}, {"session_number", 7}}; }

// Queues events up to `count`, each under its own millisecond, as a queue grows over time.
void Fill(size_t count) {
  static int64_t next = Siphon::GetTimestamp() - 100000000;
  for (size_t i = SiphonStorage::Events().Size(); i < count; ++i, ++next) {
    SiphonStorage::PushEvent(std::to_string(next), EventData{"level_complete", Params(int(i)), next});
  }
}

// The call itself, with `range(0)` events queued; the deferred writes run outside the timing.
void BM_TrackEvent(benchmark::State& state) {
  BenchSdk sdk("");
  const size_t queued = static_cast<size_t>(state.range(0));
  Fill(queued);
  sdk.Drain();
  constexpr int kBatch = 10;
  int batches = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) Siphon::TrackEvent("level_complete", Params(i));
    auto elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(std::chrono::duration<double>(elapsed).count() / kBatch);
    std::vector<std::string> keys = SiphonStorage::Events().Keys();
    keys.erase(keys.begin(), keys.begin() + static_cast<long>(queued));
    SiphonStorage::RemoveEvents(keys);
    if (++batches % 200 == 0) sdk.Drain();
  }
}
BENCHMARK(BM_TrackEvent)->Arg(10)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The deferred write of a 10,000-event queue: serialising it and storing it.
void BM_WriteQueue(benchmark::State& state) {
  BenchSdk sdk("");
  Fill(10000);
  sdk.Drain();
  size_t bytes = 0;
  for (auto _ : state) {
    SiphonStorage::SaveEvents();
    SiphonStorage::FlushPending();
    state.PauseTiming();
    bytes = sdk.Engine().Prefs().GetString("@KESTREL_SDK/SIPHON/ED").size();
    sdk.Drain();
    state.ResumeTiming();
  }
  state.counters["stored_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteQueue)->Unit(benchmark::kMillisecond);

// One upload pass of 10,000 events to a local collector: building both requests, sending them,
// the answers, and the removal of what was posted.
void BM_UploadPass(benchmark::State& state) {
  Collector collector;
  BenchSdk sdk(collector.Url());
  for (auto _ : state) {
    state.PauseTiming();
    // The collecting loop's own passes may take the queue while the writes are let run.
    while (SiphonStorage::Events().Size() < 10000) {
      Fill(10000);
      sdk.Drain();
      sdk.Pump([&] { return sdk.Engine().Http().PendingCount() == 0; });
    }
    state.ResumeTiming();
    auto pass = Siphon::CollectData();
    sdk.Pump([&] { return pass.IsCompleted(); });
    if (!SiphonStorage::Events().Empty()) {
      state.SkipWithError("the pass did not empty the queue");
      break;
    }
  }
}
BENCHMARK(BM_UploadPass)->Unit(benchmark::kMillisecond)->UseRealTime();

// Heap held per queued event (after the deferred writes ran).
void BM_MemoryPerQueuedEvent(benchmark::State& state) {
  BenchSdk sdk("");
  double perEvent = 0;
  for (auto _ : state) {
    SiphonStorage::RemoveEvents(SiphonStorage::Events().Keys());
    sdk.Drain();
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    Fill(10000);
    sdk.Drain();
    const size_t after = mallinfo2().uordblks;
    perEvent = (static_cast<double>(after) - static_cast<double>(before)) / 10000.0;
  }
  state.counters["bytes_per_event"] = perEvent;
}
BENCHMARK(BM_MemoryPerQueuedEvent)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
