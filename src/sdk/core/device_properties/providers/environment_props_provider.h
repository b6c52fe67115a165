#pragma once

#include <string>

#include "sdk/core/device_properties/device_facts.h"

namespace KestrelSdk::Core::DeviceProperties::Providers {

// The app version, device type and maker, and the operating system with its version.
class EnvironmentPropsProvider {
 public:
  void CollectProps(const DeviceFacts& facts);

  // "tablet" for a screen whose larger side is exactly 800 pixels and whose diagonal is at
  // least 6.5 inches at `dpi`; "phone" for every other screen, and where the density is unknown.
  static std::string DeviceTypeOf(int width, int height, float dpi);

  const std::string& AppVersion() const { return _appVersion; }
  const std::string& DeviceType() const { return _deviceType; }
  const std::string& DeviceVendor() const { return _deviceVendor; }
  const std::string& OS() const { return _os; }
  const std::string& OSVersion() const { return _osVersion; }

 private:
  std::string _appVersion;
  std::string _deviceType;
  std::string _deviceVendor;
  std::string _os;
  std::string _osVersion;
};

}  // namespace KestrelSdk::Core::DeviceProperties::Providers
