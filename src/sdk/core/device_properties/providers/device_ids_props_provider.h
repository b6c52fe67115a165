#pragma once

#include <string>

#include "sdk/core/device_properties/device_facts.h"

namespace KestrelSdk::Core::DeviceProperties::Providers {

// The three identifiers: the advertising id (idfa), the engine's device id (idfv) and the SDK's
// install id (idfm), generated once per installation and kept under "DP_IDS/IDFM".
class DeviceIdsPropsProvider {
 public:
  static constexpr const char* kIdfmKey = "DP_IDS/IDFM";
  static constexpr const char* kIdfaKey = "DP_IDS/IDFA";

  void CollectProps(const DeviceFacts& facts);

  // Looks the advertising id up again while it is empty.
  const std::string& Idfa();
  const std::string& Idfv() const { return _idfv; }
  const std::string& Idfm() const { return _idfm; }

  // 16 random bytes as 32 lower-case hexadecimal digits in groups of 8-4-4-4-12.
  static std::string NewGuidText();

 private:
  // The stored advertising id, else the advertising-id service's; a failed lookup is logged and
  // leaves it empty.
  void CollectIdfa();

  std::string _idfa;
  std::string _idfv;
  std::string _idfm;
};

}  // namespace KestrelSdk::Core::DeviceProperties::Providers
