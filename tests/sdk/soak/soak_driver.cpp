// One process run of the collector soak: the real SDK with its real store on the real clock,
// tracking numbered events (and a user property now and then) until it is stopped. Each event's
// number and the Unix milliseconds at which it is about to be tracked are appended to a journal
// first, so the test knows what was tracked even when the process is killed.
//
//   siphon_soak_driver DATA_DIR COLLECTOR_URL JOURNAL FIRST_ID COUNT [--drain]
//
// SIGTERM: pending writes are flushed and the process exits 0. --drain: after the events are
// tracked, the process exits 0 by itself once the event queue is empty.

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/engine/engine.h"
#include "sdk/core/kestrel.h"
#include "sdk/siphon/siphon.h"
#include "sdk/siphon/siphon_storage.h"

namespace {

volatile std::sig_atomic_t gTerminate = 0;
void OnTerminate(int) { gTerminate = 1; }

void RunFrame(Kiln::Engine& engine) {
  engine.RunFrame();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s DATA_DIR COLLECTOR_URL JOURNAL FIRST_ID COUNT [--drain]\n", argv[0]);
    return 2;
  }
  std::signal(SIGTERM, OnTerminate);
  const std::string collector = argv[2];
  const long firstId = std::atol(argv[4]);
  const long count = std::atol(argv[5]);
  const bool drain = argc > 6 && std::string(argv[6]) == "--drain";
  const int journal = open(argv[3], O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (journal < 0) return 2;

  Kiln::EngineOptions options;
  options.dataDir = argv[1];
  options.steppedClock = false;
  Kiln::Engine engine(options);

  KestrelSdk::Core::KestrelEnvironment environment;
  environment.preferences = &engine.Prefs();
  environment.http = &engine.Http();
  environment.deviceFacts = [] {
    KestrelSdk::Core::DeviceProperties::DeviceFacts facts;
    facts.appVersion = "soak";
    facts.os = "Linux";
    facts.deviceId = "soak-device";
    return facts;
  };
  environment.settings.siphonBaseUrl = collector;
  environment.settings.geoIpBaseUrl = collector;
  environment.settings.geoIpTimeoutMs = 2000;
  environment.settings.requestTimeoutMs = 5000;
  KestrelSdk::Core::Kestrel::Configure(environment);
  auto start = KestrelSdk::Core::Kestrel::Initialize("soak-token");
  while (!start.IsCompleted() && !gTerminate) RunFrame(engine);
  if (start.IsCompleted()) start.Result();
  KestrelSdk::Siphon::Siphon::Initialize();

  long next = firstId;
  while (!gTerminate) {
    // A few events a frame, a user-property change every tenth.
    for (int i = 0; i < 3 && next < firstId + count; ++i, ++next) {
      const std::string line =
          std::to_string(next) + " " + std::to_string(KestrelSdk::Siphon::Siphon::GetTimestamp()) + "\n";
      if (write(journal, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 2;
      KestrelSdk::Siphon::Siphon::TrackEvent("soak_event", {{"id", next}});
      if (next % 10 == 0) KestrelSdk::Siphon::Siphon::SetUserProperty("soak_last_tenth", next);
    }
    if (drain && next == firstId + count && KestrelSdk::Siphon::SiphonStorage::Events().Empty()) break;
    RunFrame(engine);
  }
  KestrelSdk::Core::Kestrel::FlushPending();
  KestrelSdk::Siphon::Siphon::Shutdown();
  KestrelSdk::Core::Kestrel::Shutdown();
  close(journal);
  return 0;
}
