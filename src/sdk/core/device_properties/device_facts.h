#pragma once

#include <string>

namespace KestrelSdk::Core::DeviceProperties {

// What the platform tells the SDK about the device it runs on.
struct DeviceFacts {
  // The application's version name.
  std::string appVersion;
  // The screen's current size in pixels and its dots per inch.
  int screenWidth = 0;
  int screenHeight = 0;
  float dpi = 0.0f;
  std::string maker;
  std::string model;
  // The running operating system's name and version.
  std::string os;
  std::string osVersion;
  // The locale's language ("en") and country ("US", empty when it names none).
  std::string localeLanguage;
  std::string localeCountry;
  // The engine's unique device identifier.
  std::string deviceId;
};

}  // namespace KestrelSdk::Core::DeviceProperties
