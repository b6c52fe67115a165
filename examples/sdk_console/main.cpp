// Runs the SDK from a plain main loop: events and a user property through the analytics hub to
// the Siphon collector, then the Prism configuration; waits until the collector took everything.
//
//   sdk_console TOKEN SIPHON_URL PRISM_URL GEO_URL DATA_DIR KEY EXPERIMENT_ID [TIMEOUT_MS]

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <analytics/analytics.h>
#include <analytics/siphon_module/siphon_analytics_module.h>
#include <analytics/utils/storage.h>
#include <platform/prefs/preference_store.h>
#include <sdk/core/host_loop.h>
#include <sdk/core/kestrel.h>
#include <sdk/prism/prism.h>
#include <sdk/prism/prism_storage.h>
#include <sdk/siphon/siphon_storage.h>

using Corvel::Analytics::Analytics;
using KestrelSdk::Core::Kestrel;
using KestrelSdk::Prism::Prism;
using KestrelSdk::Siphon::SiphonStorage;

namespace {

// Pumps the SDK once every 5 ms until `done` holds; false when `deadline` came first.
bool PumpUntil(KestrelSdk::Core::HostLoop& loop, std::chrono::steady_clock::time_point deadline,
               const std::function<bool()>& done) {
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    loop.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

// Everything on this thread: the SDK is called and pumped from here only.
int Run(char** argv, std::chrono::steady_clock::time_point deadline) {
  std::unique_ptr<Kiln::PreferenceStore> store = Kiln::PreferenceStore::Open(std::string(argv[5]) + "/preferences.db");
  KestrelSdk::Core::HostLoop loop;
  KestrelSdk::Core::KestrelEnvironment environment;
  environment.preferences = store.get();
  environment.http = &loop.Http();
  environment.deviceFacts = [] {
    KestrelSdk::Core::DeviceProperties::DeviceFacts facts;  // a real host asks its platform
    facts.appVersion = "1.0.0";
    facts.os = "Linux";
    facts.localeLanguage = "en";
    facts.deviceId = "sdk-console-device";
    return facts;
  };
  environment.settings.siphonBaseUrl = argv[2];
  environment.settings.prismBaseUrl = argv[3];
  environment.settings.geoIpBaseUrl = argv[4];
  Kestrel::Configure(environment);
  Corvel::Analytics::Utils::Storage::SetPreferenceStore(store.get());

  Kiln::Task<void> start = Kestrel::Initialize(argv[1]);
  if (!PumpUntil(loop, deadline, [&] { return start.IsCompleted(); })) return 1;
  start.Result();

  auto siphon = std::make_shared<Corvel::Analytics::SiphonModule::SiphonAnalyticsModule>();
  siphon->Initialize();
  Analytics::Initialize();  // the session's events and properties
  Analytics::TrackEvent("console", "started");
  Analytics::TrackEvent("console", "level_won", std::make_shared<Corvel::Analytics::ValueMap>(
                                                    Corvel::Analytics::ValueMap{{"level", 3}, {"stars", 2}}));
  Analytics::SetUserProperty("console_user", true);

  Prism::Initialize();
  Kiln::Task<KestrelSdk::Prism::Json> fetch = Prism::FetchConfig(3600);
  if (!PumpUntil(loop, deadline, [&] { return fetch.IsCompleted(); })) return 1;
  fetch.Result();
  Kiln::Task<KestrelSdk::Prism::PrismConfig> activation = Prism::Activate();
  if (!PumpUntil(loop, deadline, [&] { return activation.IsCompleted(); })) return 1;
  const std::string key = argv[6];
  const int experiment = std::stoi(argv[7]);
  std::printf("%s = %s\n", key.c_str(), activation.Result().GetValue(key).StringValue().c_str());
  std::printf("experiment %d: variant %d\n", experiment,
              KestrelSdk::Prism::Utils::PrismStorage::GetSavedVariantId(experiment));

  // The collector's loop sends the queues in its passes; they are empty once it took them.
  const bool sent = PumpUntil(loop, deadline, [] { return SiphonStorage::Events().Empty() && SiphonStorage::UserProps().Empty(); });
  std::printf("%zu events and %zu user properties still queued\n", SiphonStorage::Events().Size(),
              SiphonStorage::UserProps().Size());

  Prism::Shutdown();
  Analytics::Shutdown();
  siphon->Shutdown();
  Kestrel::Shutdown();
  Corvel::Analytics::Utils::Storage::SetPreferenceStore(nullptr);
  return sent ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc < 8) {
    std::fprintf(stderr, "usage: %s TOKEN SIPHON_URL PRISM_URL GEO_URL DATA_DIR KEY EXPERIMENT_ID [TIMEOUT_MS]\n", argv[0]);
    return 2;
  }
  try {
    return Run(argv, std::chrono::steady_clock::now() + std::chrono::milliseconds(argc > 8 ? std::stol(argv[8]) : 20000));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sdk_console: %s\n", error.what());
    return 1;
  }
}
