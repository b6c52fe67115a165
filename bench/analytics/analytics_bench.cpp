#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/sdk_environment.h"
#include "support/temp_folder.h"
#include "analytics/analytics.h"
#include "platform/engine/engine.h"
#include "platform/vendor/amplitude/amplitude_client.h"
#include "platform/vendor/apps_flyer/apps_flyer.h"
#include "platform/vendor/firebase/firebase_analytics.h"
#include "sdk/core/kestrel.h"
#include "sdk/siphon/siphon.h"
#include "sdk/siphon/siphon_storage.h"
#include "services/analytics/analytics_service.h"

namespace {

using Corvel::Analytics::Analytics;
using KestrelSdk::Core::Kestrel;

// The analytics service started on the SDK core and the four backends, on an engine in a fresh
// data folder. The collector's address is one it refuses to send to, so that only queuing happens.
class BenchAnalytics {
 public:
  BenchAnalytics() {
    Kiln::EngineOptions options;
    options.dataDir = _folder.Path();
    _engine = std::make_unique<Kiln::Engine>(options);
    Kestrel::Configure(BenchSupport::SdkEnvironment(*_engine, "http://collector.example.com"));
    auto start = Kestrel::Initialize("bench-token");
    Pump([&] { return start.IsCompleted(); });
    _service = std::make_shared<Services::Analytics::AnalyticsService>(std::make_shared<Configs::AnalyticsConfig>(
        Configs::AnalyticsKeys{"bench-token", "amp", "af-app", "af-dev"}, Configs::AnalyticsKeys{}));
    _service->Bootstrap().Result();
    ClearSiphonQueue();
  }
  ~BenchAnalytics() {
    _service->LateDispose();
    _service.reset();
    Kiln::Amplitude::AmplitudeClient::Reset();
    Kiln::AppsFlyer::AppsFlyer::Reset();
    Kiln::Firebase::FirebaseAnalytics::Reset();
    Kestrel::Shutdown();
    _engine.reset();
  }

  static void ClearSiphonQueue() {
    KestrelSdk::Siphon::SiphonStorage::RemoveEvents(KestrelSdk::Siphon::SiphonStorage::Events().Keys());
  }

 private:
  void Pump(const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      _engine->RunFrame(0.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!done()) throw std::runtime_error("the SDK core did not start");
  }

  BenchSupport::TempFolder _folder;
  std::unique_ptr<Kiln::Engine> _engine;
  std::shared_ptr<Services::Analytics::AnalyticsService> _service;
};

// One hub event with three parameters through the Siphon, Amplitude, AppsFlyer and Firebase
// modules, the outbox writes included; the Siphon queue is emptied every 64 events, untimed.
void BM_TrackEventThroughFourModules(benchmark::State& state) {
  BenchAnalytics analytics;
  int64_t sinceClear = 0;
  for (auto _ : state) {
    auto parameters = std::make_shared<Corvel::Analytics::ValueMap>();
    (*parameters)["level"] = 12;
    (*parameters)["stars"] = 3;
    (*parameters)["placement"] = "level_end";
    Analytics::TrackEvent("level", "won", std::move(parameters));
    if (++sinceClear == 64) {
      state.PauseTiming();
      BenchAnalytics::ClearSiphonQueue();
      sinceClear = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_TrackEventThroughFourModules)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
