/*
 * Holds the process-wide SDK state in two slots: the current run and the environment it works
 * with. Configure fills the environment, Initialize loads user properties and then awaits the
 * device properties, and Shutdown replaces both slots. References handed out by the accessors
 * belong to the current run or environment, so they should not be kept across a Shutdown.
 */
#include "sdk/core/kestrel.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "sdk/core/utils/debounce_dispatcher.h"
#include "sdk/core/utils/storage.h"

namespace KestrelSdk::Core {
namespace {

// One run of the SDK. An Initialize holds the state it started on, so a Shutdown while it is in
// flight cannot pull its objects away.
struct KestrelState {
  bool initializationInProgress = false;
  bool isInitialized = false;
  std::string token;
  std::shared_ptr<DeviceProperties::DeviceProps> deviceProps = std::make_shared<DeviceProperties::DeviceProps>();
  std::shared_ptr<UserProperties::UserProps> userProps = std::make_shared<UserProperties::UserProps>();
};

std::shared_ptr<KestrelState>& State() {
  static std::shared_ptr<KestrelState> state = std::make_shared<KestrelState>();
  return state;
}

KestrelEnvironment& EnvironmentSlot() {
  static KestrelEnvironment environment;
  return environment;
}

}  // namespace

void Kestrel::Configure(KestrelEnvironment environment) {
  // The argument is moved from here, so the next line reads the store from the slot.
  EnvironmentSlot() = std::move(environment);
  Utils::Storage::SetPreferenceStore(EnvironmentSlot().preferences);
}

const KestrelEnvironment& Kestrel::Environment() { return EnvironmentSlot(); }

bool Kestrel::IsInitialized() { return State()->isInitialized; }

const std::string& Kestrel::Token() { return State()->token; }

DeviceProperties::DeviceProps& Kestrel::DeviceProps() { return *State()->deviceProps; }

UserProperties::UserProps& Kestrel::UserProps() { return *State()->userProps; }

void Kestrel::SetAppsFlyerIdGetter(std::function<std::string()> getter) {
  State()->deviceProps->SetAppsFlyerIdGetter(std::move(getter));
}

Kiln::Task<void> Kestrel::Initialize(std::string token) {
  // A copy of the pointer, not a reference to the slot: this coroutine goes on using the same run
  // after the await even if Shutdown has put a new one in the slot.
  std::shared_ptr<KestrelState> state = State();
  if (state->isInitialized) {
    Kiln::Log::Warning("SDK already initialized");
    co_return;
  }
  if (state->initializationInProgress) {
    Kiln::Log::Warning("Initialization already in progress");
    co_return;
  }
  const KestrelEnvironment environment = EnvironmentSlot();
  // Checked before the progress flag is set, so a call made too early can be repeated after
  // Configure.
  if (!environment.preferences) throw std::logic_error("Kestrel::Initialize before Kestrel::Configure");
  // Set before the await so that an overlapping call is turned away. When a step below throws, the
  // flag stays set, and further calls in this run only log the warning until Shutdown makes a new
  // state.
  state->initializationInProgress = true;
  state->token = std::move(token);
  state->userProps->Initialize();
  co_await state->deviceProps->Initialize(environment);
  state->isInitialized = true;
  state->initializationInProgress = false;
}

void Kestrel::FlushPending() { Utils::DebounceDispatcher::FlushAll(); }

void Kestrel::Shutdown() {
  // Has to come first: waiting saves refer to the maps inside the current state and write through
  // the configured store, and the next two lines let go of both.
  FlushPending();
  State() = std::make_shared<KestrelState>();
  Configure({});
}

}  // namespace KestrelSdk::Core
