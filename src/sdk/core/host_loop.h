#pragma once

#include <memory>

#include "platform/async/task_scheduler.h"
#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"
#include "platform/http/http_client.h"

namespace KestrelSdk::Core {

// Runs the SDK in a program that has a main loop of its own instead of the engine's frame loop.
// It holds what the SDK's tasks need: a frame loop on a clock, the task scheduler that resumes
// waits and delays, and the HTTP client whose completions it delivers. Make one before
// Kestrel::Configure (give Kestrel its Http()) and call Pump() once per frame of the host, from
// the thread that made it: every call into the SDK and every continuation of its tasks runs on
// that thread. One per process, like the SDK it drives.
//
// End the SDK's run (the Shutdown of each part used) before the loop goes: destroying it
// destroys the SDK's tasks still waiting and aborts the requests in flight.
class HostLoop {
 public:
  // `clock` (the machine's monotonic clock when null) must outlive the loop. The engine's
  // random generator is seeded from entropy, so that experiment draws differ per install.
  explicit HostLoop(Kiln::HttpClientOptions http = {}, const Kiln::IClock* clock = nullptr);
  ~HostLoop();
  HostLoop(const HostLoop&) = delete;
  HostLoop& operator=(const HostLoop&) = delete;

  // HTTP completions, then the waits, delays and conditions that are due; never blocks. An
  // error a task leaves unhandled goes to the log of unhandled errors (Kiln::Log).
  void Pump();

  Kiln::HttpClient& Http() { return *_http; }

 private:
  std::unique_ptr<Kiln::IClock> _ownClock;
  std::unique_ptr<Kiln::FrameLoop> _loop;
  std::unique_ptr<Kiln::TaskScheduler> _scheduler;
  std::unique_ptr<Kiln::HttpClient> _http;
  Kiln::FrameLoop::HookId _httpPoll = 0;
};

}  // namespace KestrelSdk::Core
