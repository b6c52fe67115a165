#pragma once

#include <string>

#include "sdk/core/device_properties/device_facts.h"

namespace KestrelSdk::Core::DeviceProperties::Providers {

// The device locale: its language in lower case and its country as the platform gives it.
class LocalePropsProvider {
 public:
  void CollectLocaleCode(const DeviceFacts& facts);
  void CollectCountryCode(const DeviceFacts& facts);

  const std::string& LocaleCode() const { return _localeCode; }
  const std::string& CountryCode() const { return _countryCode; }

 private:
  std::string _localeCode;
  std::string _countryCode;
};

}  // namespace KestrelSdk::Core::DeviceProperties::Providers
