#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/async/task.h"
#include "sdk/core/device_properties/device_props.h"
#include "sdk/core/kestrel_environment.h"
#include "sdk/core/user_properties/user_props.h"

namespace KestrelSdk::Core {

// The SDK's entry: initialised once per launch with the application's token, it owns the device
// and user properties the other parts of the SDK report and test. All state is process-wide.
class Kestrel {
 public:
  // Gives the SDK the engine's facilities and its settings; before Initialize.
  static void Configure(KestrelEnvironment environment);
  static const KestrelEnvironment& Environment();

  static bool IsInitialized();
  // The token given to Initialize; empty before.
  static const std::string& Token();
  static DeviceProperties::DeviceProps& DeviceProps();
  static UserProperties::UserProps& UserProps();

  // `getter` returns the attribution SDK's user id; it is asked whenever "afid" is read.
  static void SetAppsFlyerIdGetter(std::function<std::string()> getter);
  // Loads the user properties and collects the device properties. A second call logs
  // "SDK already initialized" or "Initialization already in progress" and does nothing.
  // Fails when stored user properties are unreadable or the device facts cannot be read; the
  // SDK then stays uninitialised for this run.
  static Kiln::Task<void> Initialize(std::string token);

  // Runs at once every write the SDK has waiting (user properties, counters, the Siphon queues,
  // the Prism caches): for the quit and pause notifications. Synchronous.
  static void FlushPending();
  // Ends this run of the SDK: flushes, then forgets the token, the properties and the
  // environment, so that it can be configured and initialised again (a new engine). An
  // Initialize still in flight finishes on the old state.
  static void Shutdown();
};

}  // namespace KestrelSdk::Core
