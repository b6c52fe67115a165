#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "sdk/core/kestrel_environment.h"

namespace BenchSupport {

// The SDK core on `engine`'s store and HTTP client, with fixed device facts and a geo service
// that refuses at once, so that a benchmark measures the SDK, not the network.
inline KestrelSdk::Core::KestrelEnvironment SdkEnvironment(Kiln::Engine& engine, std::string siphonBaseUrl) {
  KestrelSdk::Core::KestrelEnvironment environment;
  environment.preferences = &engine.Prefs();
  environment.http = &engine.Http();
  environment.deviceFacts = [] {
    KestrelSdk::Core::DeviceProperties::DeviceFacts facts;
    facts.appVersion = "1.0.0";
    facts.os = "Linux";
    facts.deviceId = "bench";
    return facts;
  };
  environment.settings.siphonBaseUrl = std::move(siphonBaseUrl);
  environment.settings.geoIpBaseUrl = "http://127.0.0.1:1";
  return environment;
}

}  // namespace BenchSupport
