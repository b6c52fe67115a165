#pragma once

#include <functional>
#include <string>

#include "sdk/core/device_properties/device_facts.h"

namespace Kiln {
class HttpClient;
class PreferenceStore;
}  // namespace Kiln

namespace KestrelSdk::Core {

// The settings of the SDK's services.
struct SdkSettings {
  // Base URLs of the Siphon collector and the Prism service: https://, or http:// on loopback.
  std::string siphonBaseUrl;
  std::string prismBaseUrl;
  // The geo-IP service; its JSON endpoint is this + "/json".
  std::string geoIpBaseUrl;
  // How long the geo lookup may hold the SDK's start-up.
  long geoIpTimeoutMs = 10000;
  // How long a request to the Siphon or Prism service may take.
  long requestTimeoutMs = 30000;
};

// What the SDK uses of the engine. The store and the client must outlive the SDK's run (until
// Kestrel::Shutdown, or the end of the process).
struct KestrelEnvironment {
  Kiln::PreferenceStore* preferences = nullptr;
  Kiln::HttpClient* http = nullptr;
  // Asked once, when the SDK starts (the screen is measured then).
  std::function<DeviceProperties::DeviceFacts()> deviceFacts;
  SdkSettings settings;
};

}  // namespace KestrelSdk::Core
