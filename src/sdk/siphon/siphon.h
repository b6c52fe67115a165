#pragma once

#include <cstdint>
#include <string>

#include "platform/async/task.h"
#include "sdk/core/utils/json.h"

namespace KestrelSdk::Siphon {

// The event collector: queues events and user-property changes on the device at once and
// uploads the queues to the Siphon collector in a loop that runs for the rest of the run. One
// per process; all state is static.
class Siphon {
 public:
  static constexpr const char* kLastSessionProperty = "__last_session__";

  // Needs the SDK core initialised ("Siphon require KestrelSdk initialization" otherwise).
  // Loads the queues, queues "__last_session__" and starts the collecting loop. A base URL
  // (setting "siphonBaseUrl") that would carry the token in the clear is refused with one
  // error: the queues are kept and filled, nothing is sent. A second call only warns.
  static void Initialize();
  // Whether Initialize went through (the queues are loaded).
  static bool IsInitialized();

  // Queue one event (params: an object, or null) / one user-property change, and count or set
  // it in the SDK's own user properties. Before Initialize they are dropped, with one warning.
  // Parameters that are neither an object nor null throw std::invalid_argument.
  static void TrackEvent(std::string eventName, Core::Utils::Json eventParams = nullptr);
  static void SetUserProperty(std::string propName, Core::Utils::Json propValue);

  // Now, in Unix milliseconds.
  static int64_t GetTimestamp();

  // One upload pass: the whole event queue in one request and all pending user properties in
  // another, both in flight together; what the service accepted leaves its queue. Does nothing
  // while another pass is in flight or when nothing may be sent.
  static Kiln::Task<void> CollectData();
  // Starts the endless collecting loop (once).
  static void RunDataCollecting();

  // For the quit: from now on no pass starts. Completes once the pass in flight, if any, has
  // had its answer and the accepted records have left their queue, with the queues written.
  static Kiln::Task<void> Drain();

  // Consecutive failed passes; 0 after a successful one.
  static int CollectingErrorsCounter();
  // The pause after a pass: 4000 ms, plus 4000 ms per consecutive failed pass up to five.
  static int32_t PauseAfterPassMs(int collectingErrors);

  // Ends this run: the loop stops (a pass in flight is ignored when it returns), the queues are
  // written and forgotten. Initialize may then run again (a new engine).
  static void Shutdown();
};

}  // namespace KestrelSdk::Siphon
