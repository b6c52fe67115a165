/*
 * Measures the stages a remote configuration document passes through: reading its text, resolving
 * it against a user's facts, caching it, and a complete activation from that cache. DocumentText
 * builds one large synthetic document and Facts one user, and the two are matched so that the
 * outcome of the conditions is known beforehand. The resolving benchmarks call the resolver
 * directly, while the cache benchmark needs a preference store registered with Storage. The
 * activation benchmark needs the most: an engine, then the SDK core, then Prism, then a filled
 * cache.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/json/json_reader.h"
#include "sdk/core/kestrel.h"
#include "sdk/prism/prism.h"
#include "support/sdk_environment.h"
#include "support/temp_folder.h"
#include "platform/prefs/preference_store.h"
#include "sdk/core/utils/storage.h"
#include "sdk/prism/conditions/condition_facts.h"
#include "sdk/prism/document_resolution.h"
#include "sdk/prism/json_text.h"
#include "sdk/prism/prism_config.h"
#include "sdk/prism/prism_storage.h"
#include "sdk/prism/resolvers/experiments/experiment_assignments.h"

namespace {

using KestrelSdk::Prism::Json;

constexpr int kParameters = 1000;
constexpr int kConditions = 100;
constexpr int kSegmentsPerCondition = 5;
constexpr int kExperiments = 50;

// Cycles through five segment templates by index, so five consecutive indexes give one of each
// kind. The template is copied before its id is set, which leaves the shared static table
// unchanged.
Json Segment(int index) {
  static const Json kSegments[] = {
      {{"type", "string"}, {"option", "os"}, {"condition", "="}, {"value", {"ios", "android"}}},
      {{"type", "version"}, {"option", "app_version"}, {"condition", ">="}, {"value", {"1.2"}}},
      {{"type", "numeric"}, {"option", "level"}, {"condition", "<"}, {"value", {40, 100}}},
      {{"type", "string"}, {"option", "device_vendor"}, {"condition", "contains"}, {"value", {"sung"}}},
      {{"type", "string"}, {"option", "geo_city"}, {"condition", "set"}, {"value", nullptr}},
  };
  Json segment = kSegments[index % 5];
  segment["id"] = index;
  return segment;
}

// 1,000 parameters with values under three conditions each, 100 conditions of five segments
// (every fifth one fails for this user), and 50 experiments of three variants.
std::string DocumentText() {
  // The document is built from loop counters alone, without random numbers, so each call returns
  // the same text.
  Json conditions = Json::array();
  for (int c = 0; c < kConditions; ++c) {
    Json segments = Json::array();
    for (int s = 0; s < kSegmentsPerCondition; ++s) segments.push_back(Segment(c + s));
    // When c is a multiple of 5, the first segment is the "os" one, because Segment picks by index
    // % 5. Leaving only "ios" there makes the condition fail for the user in Facts, whose os is
    // "android".
    if (c % 5 == 0) segments[0]["value"] = {"ios"};
    // 37 and 100 share no factor, so the 100 priorities are all different and out of document
    // order: conditions 0, 1, 2 and 3 get 0, 37, 74 and 11.
    conditions.push_back({{"id", c + 1}, {"name", "condition"}, {"priority", (c * 37) % kConditions},
                          {"segments", segments},
                          {"performed_events", {{{"id", 1}, {"name", "level_won"}, {"count", 2}, {"condition", ">="}}}}});
  }
  Json parameters = Json::array();
  for (int p = 0; p < kParameters; ++p) {
    Json values = Json::array();
    // Ids start at 1, hence the + 1 after the modulo. Parameter 0 refers to conditions 1, 32 and
    // 63; parameter 99 wraps round to 100, 31 and 62.
    for (int v = 0; v < 3; ++v) values.push_back({{"value", p * 10 + v}, {"condition_id", (p + v * 31) % kConditions + 1}});
    parameters.push_back({{"id", p}, {"key", "parameter_" + std::to_string(p)}, {"value", {{"enabled", true}, {"count", p}}},
                          {"description", "a parameter"}, {"conditions", values}});
  }
  Json experiments = Json::array();
  for (int e = 0; e < kExperiments; ++e) {
    Json variants = Json::array();
    for (int v = 0; v < 3; ++v) {
      Json overrides = Json::array();
      for (int k = 0; k < 4; ++k) {
        // Experiments are 20 parameters apart and override four each, so they never touch the same
        // one: experiment 0 takes parameters 0 to 3 and experiment 49 takes 980 to 983. The last
        // of the four carries the default-value flag.
        overrides.push_back({{"key", "parameter_" + std::to_string((e * 20 + k) % kParameters)}, {"value", v},
                             {"use_default_value", k == 3}});
      }
      // Only the first variant states a percentage; the other two carry null.
      variants.push_back({{"id", v + 1}, {"name", "variant"}, {"percentage", v == 0 ? Json(20) : Json(nullptr)},
                          {"parameters", overrides}});
    }
    experiments.push_back({{"id", e + 1}, {"name", "experiment"}, {"description", ""}, {"status", "running"},
                           {"new_users_only", e % 2 == 0}, {"percentage", 50}, {"variants", variants},
                           {"segments", {Segment(e)}}, {"performed_events", Json::array()}});
  }
  const Json document = {{"remote_config", {{"parameters", parameters}, {"conditions", conditions}}},
                         {"experiments", experiments}};
  return document.dump(2);
}

// The facts are built on the first call and shared by reference afterwards, so later iterations
// pay nothing for them.
const KestrelSdk::Prism::Conditions::ConditionFacts& Facts() {
  static const auto facts = [] {
    KestrelSdk::Prism::Conditions::ConditionFacts f;
    // Each property first gets a placeholder, which is enough for the "set" test on geo_city. The
    // ones that segments compare with real values are replaced below.
    for (const char* name : {"app_version", "device_type", "device_vendor", "os", "os_version", "idfa", "idfv", "idfm",
                             "afid", "device_country", "device_locale", "geo_city", "geo_country"}) {
      f.SetDeviceProperty(name, "value");
    }
    // These values meet the segment templates: version 1.10.0 is above 1.2 although it sorts below
    // it as text, "Samsung" contains "sung", and level 12 is under both 40 and 100. Three wins
    // satisfy the conditions' demand for at least two.
    f.SetDeviceProperty("app_version", "1.10.0");
    f.SetDeviceProperty("device_vendor", "Samsung");
    f.SetDeviceProperty("os", "android");
    f.SetUserProperty("level", 12);
    f.SetEventCounter("level_won", 3);
    return f;
  }();
  return facts;
}

// What an activation does with the cached document text: parse it, build and resolve it, and
// make the configuration the game reads.
void BM_ParseAndResolveDocument(benchmark::State& state) {
  const std::string text = DocumentText();
  Kiln::Random::Seed(7);
  size_t assignments = 0;
  for (auto _ : state) {
    // Created inside the loop, so each pass starts with a new assignments object.
    KestrelSdk::Prism::Resolvers::Experiments::ExperimentAssignments storage(true);
    KestrelSdk::Prism::DocumentResolution resolution =
        KestrelSdk::Prism::ResolveDocument(Kiln::ParseJson<Json>(text), Facts(), storage);
    // Counted before the parameters are moved out of the resolution on the next line but one.
    assignments += resolution.selected.size();
    const KestrelSdk::Prism::PrismConfig config(std::move(resolution.parameters));
    benchmark::DoNotOptimize(config.GetValue("parameter_1").LongValue());
  }
  // The total over the whole run becomes an average per activation.
  state.counters["assignments"] = benchmark::Counter(static_cast<double>(assignments) / state.iterations());
  state.SetLabel(std::to_string(text.size() / 1024) + " KiB document");
}
BENCHMARK(BM_ParseAndResolveDocument)->Unit(benchmark::kMillisecond);

// The same without the JSON parsing.
void BM_ResolveParsedDocument(benchmark::State& state) {
  // Parsed once, outside the loop, so the difference from the benchmark above is mainly the cost
  // of parsing.
  const Json document = Json::parse(DocumentText());
  Kiln::Random::Seed(7);
  for (auto _ : state) {
    KestrelSdk::Prism::Resolvers::Experiments::ExperimentAssignments storage(true);
    KestrelSdk::Prism::DocumentResolution resolution = KestrelSdk::Prism::ResolveDocument(document, Facts(), storage);
    const KestrelSdk::Prism::PrismConfig config(std::move(resolution.parameters));
    benchmark::DoNotOptimize(config.HasValue("parameter_1"));
  }
}
BENCHMARK(BM_ResolveParsedDocument)->Unit(benchmark::kMillisecond);

// Reading the document text as Prism does (without recursion), and as nlohmann's parser does.
void BM_ReadDocumentText(benchmark::State& state) {
  const std::string text = DocumentText();
  const bool withoutRecursion = state.range(0) == 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(withoutRecursion ? Kiln::ParseJson<Json>(text) : Json::parse(text));
  }
  state.SetLabel(withoutRecursion ? "Kiln::ParseJson" : "nlohmann parse");
}
BENCHMARK(BM_ReadDocumentText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The text a fetched document is cached as: indented, written without recursion.
void BM_FetchedDocumentCacheText(benchmark::State& state) {
  const Json document = Json::parse(DocumentText());
  for (auto _ : state) benchmark::DoNotOptimize(KestrelSdk::Prism::IndentedText(document));
}
BENCHMARK(BM_FetchedDocumentCacheText)->Unit(benchmark::kMicrosecond);

// A fetch's write of the document and an activation's read of it, through the SQLite store.
void BM_FetchCacheRoundTrip(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench_prism_cache";
  std::filesystem::create_directories(dir);
  {
    std::unique_ptr<Kiln::PreferenceStore> store = Kiln::PreferenceStore::Open(dir / "prefs.sqlite");
    // Storage is given a raw pointer while the unique_ptr here keeps ownership, so the pointer has
    // to be cleared before this block ends.
    KestrelSdk::Core::Utils::Storage::SetPreferenceStore(store.get());
    const Json document = Json::parse(DocumentText());
    using KestrelSdk::Prism::Utils::PrismStorage;
    for (auto _ : state) {
      PrismStorage::SaveFetchCache(document);
      benchmark::DoNotOptimize(PrismStorage::GetFetchCache().size());
    }
    // Clears the pointer while the store still exists; the block's end then destroys the store,
    // and only after that is its folder removed.
    KestrelSdk::Core::Utils::Storage::SetPreferenceStore(nullptr);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FetchCacheRoundTrip)->Unit(benchmark::kMillisecond);

// A later launch's activation, as the remote-config service runs it within the hour after a
// fetch: FetchConfig answers the cached document (read from the store and parsed), and Activate
// resolves that document and makes the configuration the game reads. The user's draws are all
// made before, so nothing is reported.
void BM_PrismActivateFromCache(benchmark::State& state) {
  // Declared before the engine, so the folder is destroyed after it.
  BenchSupport::TempFolder folder;
  Kiln::EngineOptions options;
  options.dataDir = folder.Path();
  auto engine = std::make_unique<Kiln::Engine>(options);
  KestrelSdk::Core::KestrelEnvironment environment = BenchSupport::SdkEnvironment(*engine, "http://127.0.0.1:9");
  environment.settings.prismBaseUrl = "http://127.0.0.1:9";
  using KestrelSdk::Core::Kestrel;
  using KestrelSdk::Prism::Prism;
  using KestrelSdk::Prism::Utils::PrismStorage;
  Kestrel::Configure(environment);
  // Runs engine frames until the condition holds, with a short sleep between them. There is no
  // limit on the wait, so the condition must come true eventually.
  auto pump = [&engine](auto done) {
    while (!done()) {
      engine->RunFrame(0.0);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  };
  Kiln::Task<void> kestrel = Kestrel::Initialize("bench-token");
  pump([&] { return kestrel.IsCompleted(); });
  Prism::Initialize();
  PrismStorage::SaveFetchCache(Json::parse(DocumentText()));
  // Stamping the cache with the present time makes it fresh for the 3600 passed to FetchConfig
  // below. The clock's value is floored because it may be finer than the milliseconds stored.
  PrismStorage::SaveFetchTime(std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now()));
  // The ids match DocumentText, where experiments run from 1 to 50 and variant 1 is the first of
  // each.
  for (int experiment = 1; experiment <= kExperiments; ++experiment) PrismStorage::SaveVariant(experiment, 1);
  // As the remote-config service runs them.
  auto launch = []() -> Kiln::Task<KestrelSdk::Prism::PrismConfig> {
    // The inner await finishes first, and its result is what Activate receives.
    co_return co_await Prism::Activate(co_await Prism::FetchConfig(3600));
  };
  for (auto _ : state) {
    Kiln::Task<KestrelSdk::Prism::PrismConfig> activation = launch();
    // No frames are run inside this loop, so a task that suspends would have nothing here to
    // resume it. The benchmark therefore reports an error and stops instead of asking for a result
    // that isn't there.
    if (!activation.IsCompleted()) {
      state.SkipWithError("the activation waited: it reported a draw or fetched");
      break;
    }
    benchmark::DoNotOptimize(activation.Result().GetValue("parameter_1").LongValue());
  }
  // Prism is shut down before the core it was started on, and both before the engine, which is
  // destroyed when the function returns.
  Prism::Shutdown();
  Kestrel::Shutdown();
}
BENCHMARK(BM_PrismActivateFromCache)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
