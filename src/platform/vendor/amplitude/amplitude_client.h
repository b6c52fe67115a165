#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/vendor/outbox/outbox.h"

namespace Kiln::Amplitude {

// Stand-in for the Amplitude SDK's shared client. Nothing leaves this device: every call the
// client receives is recorded, with what it was given, in "outbox/amplitude.jsonl" of the data
// folder, as the line {"call": <operation>, ...its arguments}.
class AmplitudeClient {
 public:
  static constexpr const char* kOutboxFileName = "amplitude.jsonl";

  // The shared client (the SDK's getInstance).
  static AmplitudeClient& Instance();

  void TrackSessionEvents(bool enabled);
  void UseAdvertisingIdForDeviceId();
  void Init(const std::string& apiKey);
  // `properties`: an object of user properties to set.
  void SetUserProperties(nlohmann::ordered_json properties);
  // `eventProperties`: an object, or null.
  void LogEvent(const std::string& eventType, nlohmann::ordered_json eventProperties);

  Outbox& Calls() { return _outbox; }

  // Writes what is held and forgets the shared client; the next Instance() is a new one (a new
  // engine, in tests).
  static void Reset();

 private:
  Outbox _outbox{kOutboxFileName};
};

}  // namespace Kiln::Amplitude
