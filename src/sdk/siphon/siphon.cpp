/*
 * Puts events and user-property changes into the stored queues and uploads them from a coroutine
 * loop. Tracking calls only touch the queues; a pass copies both, posts each as its own job and
 * removes the posted keys once that job succeeds. Everything works on the current SiphonState,
 * which Shutdown replaces, so a coroutine that suspends holds its own shared_ptr. Initialize has
 * to run before anything is accepted.
 */
#include "sdk/siphon/siphon.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/async/awaitables.h"
#include "platform/core/log.h"
#include "sdk/core/kestrel.h"
#include "sdk/core/utils/token_url.h"
#include "sdk/siphon/siphon_api.h"
#include "sdk/siphon/siphon_storage.h"

namespace KestrelSdk::Siphon {
namespace {

using Core::Kestrel;
using Core::Utils::Json;

// One run of the collector. The loop and its passes hold the run they belong to: after a
// Shutdown they find it stopped and leave the next run's queues alone.
struct SiphonState {
  bool initialized = false;
  bool stopped = false;
  // Set when the loop starts and not cleared within a run, so RunDataCollecting starts one loop
  // per run.
  bool collectingRunning = false;
  bool passInFlight = false;
  // A quit is draining: no new pass starts.
  bool draining = false;
  bool warnedNotInitialized = false;
  int collectingErrorsCounter = 0;
  // Absent when the base URL was refused.
  std::unique_ptr<SiphonApi> api;
};

// Returned by reference so that Shutdown can swap the pointer; code that suspends must copy it
// first.
std::shared_ptr<SiphonState>& State() {
  static std::shared_ptr<SiphonState> state = std::make_shared<SiphonState>();
  return state;
}

bool Accepting() {
  SiphonState& state = *State();
  if (state.initialized) return true;
  if (!state.warnedNotInitialized) {
    state.warnedNotInitialized = true;
    Kiln::Log::Warning("Siphon is not initialized: events and user properties are dropped");
  }
  return false;
}

// One upload job: true when the service accepted it and the posted records left the queue.
template <class Record>
Kiln::Task<bool> Collect(std::shared_ptr<SiphonState> state, std::vector<Record> records,
                         std::vector<std::string> keys) {
  try {
    if constexpr (std::is_same_v<Record, EventData>) {
      co_await state->api->TryCollectEvents(records);
    } else {
      co_await state->api->TryCollectUserProps(records);
    }
  } catch (...) {
    // Every failure becomes a false result, so one job's error does not keep CollectPass from
    // awaiting the other.
    if (!state->stopped) Kiln::Log::Info(Kiln::Log::Describe(std::current_exception()));
    co_return false;
  }
  // The storage may be shut down by now, and removing from it before the next Initialize would
  // throw.
  if (state->stopped) co_return false;
  if constexpr (std::is_same_v<Record, EventData>) {
    SiphonStorage::RemoveEvents(keys);
  } else {
    SiphonStorage::RemoveUserProps(keys);
  }
  co_return true;
}

// Marks a pass in flight for as long as it runs, also when its task is destroyed while it waits.
class PassInFlight {
 public:
  explicit PassInFlight(SiphonState& state) : _state(state) { _state.passInFlight = true; }
  PassInFlight(const PassInFlight&) = delete;
  PassInFlight& operator=(const PassInFlight&) = delete;
  ~PassInFlight() { _state.passInFlight = false; }

 private:
  // A plain reference is enough because the pass that owns this guard also holds the shared_ptr to
  // the state.
  SiphonState& _state;
};

Kiln::Task<void> CollectPass(std::shared_ptr<SiphonState> state) {
  if (!state->api || state->passInFlight || state->stopped || state->draining) co_return;
  const PassInFlight inFlight(*state);
  // Keys and records are taken together, before either request starts.
  std::optional<Kiln::Task<bool>> eventsJob;
  std::optional<Kiln::Task<bool>> userPropsJob;
  if (!SiphonStorage::Events().Empty()) {
    // The keys are a snapshot: an event tracked during the request is not among them and stays
    // queued for the next pass.
    eventsJob.emplace(Collect(state, SiphonStorage::Events().Records(), SiphonStorage::Events().Keys()));
  }
  if (!SiphonStorage::UserProps().Empty()) {
    userPropsJob.emplace(Collect(state, SiphonStorage::UserProps().Records(), SiphonStorage::UserProps().Keys()));
  }
  bool succeeded = true;
  if (eventsJob && !co_await *eventsJob) succeeded = false;
  if (userPropsJob && !co_await *userPropsJob) succeeded = false;
  if (state->stopped) co_return;
  // One failed job fails the whole pass, even if the other succeeded. A pass that found both
  // queues empty counts as a success and resets the counter.
  state->collectingErrorsCounter = succeeded ? 0 : state->collectingErrorsCounter + 1;
}

Kiln::Task<void> RunLoop(std::shared_ptr<SiphonState> state) {
  state->collectingRunning = true;
  while (state->collectingRunning) {
    co_await CollectPass(state);
    // Checked after both waits, since Shutdown can happen during either one.
    if (state->stopped) co_return;
    co_await Kiln::DelayMs(Siphon::PauseAfterPassMs(state->collectingErrorsCounter));
    if (state->stopped) co_return;
  }
}

}  // namespace

void Siphon::Initialize() {
  SiphonState& state = *State();
  if (!Kestrel::IsInitialized()) {
    Kiln::Log::Error("Siphon require KestrelSdk initialization");
    return;
  }
  if (state.initialized) {
    Kiln::Log::Warning("Siphon already initialized");
    return;
  }
  // The queues must be loaded before the flag is set: once Accepting lets a call through, pushing
  // to an unloaded storage throws. The SetUserProperty call below already depends on both.
  SiphonStorage::Initialize();
  state.initialized = true;
  const Core::KestrelEnvironment& environment = Kestrel::Environment();
  if (Core::Utils::CheckTokenUrl("siphonBaseUrl", environment.settings.siphonBaseUrl)) {
    // Without an api, tracking still fills the queues, but RunDataCollecting and CollectPass
    // return at once.
    state.api = std::make_unique<SiphonApi>(*environment.http, environment.settings.siphonBaseUrl, Kestrel::Token(),
                                            environment.settings.requestTimeoutMs);
  }
  SetUserProperty(kLastSessionProperty, GetTimestamp());
  RunDataCollecting();
}

bool Siphon::IsInitialized() { return State()->initialized; }

void Siphon::TrackEvent(std::string eventName, Json eventParams) {
  // Anything else could not be read back from the stored queue.
  if (!eventParams.is_object() && !eventParams.is_null()) {
    throw std::invalid_argument("the parameters of event \"" + eventName + "\" are not a JSON object");
  }
  if (!Accepting()) return;
  const int64_t ts = GetTimestamp();
  Kestrel::UserProps().TrackEvent(eventName);
  // The timestamp doubles as the key, and the queue puts zeros before a taken one: two events at
  // 1000 become "1000" and "01000". The name is moved only here, after its last other use.
  SiphonStorage::PushEvent(std::to_string(ts), EventData{std::move(eventName), std::move(eventParams), ts});
}

void Siphon::SetUserProperty(std::string propName, Json propValue) {
  if (!Accepting()) return;
  Kestrel::UserProps().SetUserProperty(propName, propValue);
  SiphonStorage::PushUserProp(std::to_string(GetTimestamp()), UserPropData{std::move(propName), std::move(propValue)});
}

int64_t Siphon::GetTimestamp() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

Kiln::Task<void> Siphon::CollectData() { return CollectPass(State()); }

void Siphon::RunDataCollecting() {
  std::shared_ptr<SiphonState> state = State();
  if (!state->api || state->collectingRunning) return;
  RunLoop(std::move(state)).Forget();
}

Kiln::Task<void> Siphon::Drain() {
  std::shared_ptr<SiphonState> state = State();
  state->draining = true;
  // The flag set above stays on for the rest of the run, so no pass can start once this wait ends.
  co_await Kiln::WaitUntil([state] { return !state->passInFlight; });
  // A stopped run has nothing left to write, as Shutdown flushes the queues itself.
  if (!state->stopped) SiphonStorage::FlushPending();
}

int Siphon::CollectingErrorsCounter() { return State()->collectingErrorsCounter; }

// No failures give 4000 ms, two give 12000, and five or more give 24000; a negative count is
// treated as 0.
int32_t Siphon::PauseAfterPassMs(int collectingErrors) { return 4000 + 4000 * std::min(std::max(collectingErrors, 0), 5); }

void Siphon::Shutdown() {
  // The old state is marked before it is replaced, because suspended coroutines still hold it and
  // learn of the stop only there.
  State()->stopped = true;
  State() = std::make_shared<SiphonState>();
  SiphonStorage::Shutdown();
}

}  // namespace KestrelSdk::Siphon
