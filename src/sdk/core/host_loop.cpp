#include "sdk/core/host_loop.h"

#include <random>

#include "platform/async/task.h"
#include "platform/core/random.h"

namespace KestrelSdk::Core {

HostLoop::HostLoop(Kiln::HttpClientOptions http, const Kiln::IClock* clock) {
  if (!clock) {
    _ownClock = std::make_unique<Kiln::RealClock>();
    clock = _ownClock.get();
  }
  Kiln::Random::Seed((static_cast<uint64_t>(std::random_device{}()) << 32) | std::random_device{}());
  _loop = std::make_unique<Kiln::FrameLoop>(*clock);
  _scheduler = std::make_unique<Kiln::TaskScheduler>(*_loop);
  _http = std::make_unique<Kiln::HttpClient>(std::move(http));
  _httpPoll = _loop->AddHook(Kiln::FrameHooks::kHttpPoll, [this] { _http->Poll(); });
}

HostLoop::~HostLoop() {
  // Waiting tasks go while the client they may wait on is alive; then the client, the loop.
  Kiln::DestroyDetachedTasks();
  _scheduler.reset();
  _loop->RemoveHook(_httpPoll);
  _http.reset();
  _loop.reset();
}

void HostLoop::Pump() { _loop->RunFrame(); }

}  // namespace KestrelSdk::Core
