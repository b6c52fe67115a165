/*
 * Turns analytics calls into JSON records in the outbox of one shared client. Instance() builds
 * that client on first use and Reset() destroys it, so the slot they share is empty before the
 * first call and again after a reset.
 */
#include "platform/vendor/amplitude/amplitude_client.h"

#include <memory>

namespace Kiln::Amplitude {
namespace {

std::unique_ptr<AmplitudeClient>& Shared() {
  static std::unique_ptr<AmplitudeClient> client;
  return client;
}

}  // namespace

AmplitudeClient& AmplitudeClient::Instance() {
  if (!Shared()) Shared() = std::make_unique<AmplitudeClient>();
  return *Shared();
}

void AmplitudeClient::TrackSessionEvents(bool enabled) {
  _outbox.Record({{"call", "trackSessionEvents"}, {"enabled", enabled}});
}

void AmplitudeClient::UseAdvertisingIdForDeviceId() { _outbox.Record({{"call", "useAdvertisingIdForDeviceId"}}); }

void AmplitudeClient::Init(const std::string& apiKey) { _outbox.Record({{"call", "init"}, {"apiKey", apiKey}}); }

void AmplitudeClient::SetUserProperties(nlohmann::ordered_json properties) {
  _outbox.Record({{"call", "setUserProperties"}, {"properties", std::move(properties)}});
}

void AmplitudeClient::LogEvent(const std::string& eventType, nlohmann::ordered_json eventProperties) {
  _outbox.Record({{"call", "logEvent"}, {"eventType", eventType}, {"eventProperties", std::move(eventProperties)}});
}

void AmplitudeClient::Reset() {
  // The flush comes first because the pending lines belong to the client about to be destroyed.
  // References from an earlier Instance() dangle afterwards.
  if (Shared()) Shared()->_outbox.Flush();
  Shared().reset();
}

}  // namespace Kiln::Amplitude
