#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/async/task.h"
#include "sdk/core/device_properties/providers/device_ids_props_provider.h"
#include "sdk/core/device_properties/providers/environment_props_provider.h"
#include "sdk/core/device_properties/providers/geo_props_provider.h"
#include "sdk/core/device_properties/providers/locale_props_provider.h"
#include "sdk/core/kestrel_environment.h"
#include "sdk/core/utils/json.h"

namespace KestrelSdk::Core::DeviceProperties {

// What the SDK knows about the device, collected once per launch by Initialize: app version,
// device type and maker, operating system and version, the three identifiers, the attribution
// id, the locale and the geo-IP country and city. Getters give the empty string for what is
// not known.
class DeviceProps {
 public:
  DeviceProps() = default;
  DeviceProps(const DeviceProps&) = delete;
  DeviceProps& operator=(const DeviceProps&) = delete;

  // Environment and locale first, then the identifiers and the geo lookup, which is awaited (it
  // gives up after the geo time-out of the settings). Fails when the device facts cannot be
  // read. The object must live until the task has finished.
  Kiln::Task<void> Initialize(KestrelEnvironment environment);
  // Asked at every read of "afid".
  void SetAppsFlyerIdGetter(std::function<std::string()> getter);

  std::string GetAppVersion() const { return _environment.AppVersion(); }
  std::string GetDeviceType() const { return _environment.DeviceType(); }
  std::string GetDeviceVendor() const { return _environment.DeviceVendor(); }
  std::string GetOS() const { return _environment.OS(); }
  std::string GetOSVersion() const { return _environment.OSVersion(); }
  // Looks the advertising id up again while it is empty.
  std::string GetIDFA() { return _device.Idfa(); }
  std::string GetIDFV() const { return _device.Idfv(); }
  std::string GetIDFM() const { return _device.Idfm(); }
  std::string GetAFID() const;
  std::string GetCountry() const;
  std::string GetCity() const;
  std::string GetDeviceCountryCode() const { return _locale.CountryCode(); }
  std::string GetDeviceLocaleCode() const { return _locale.LocaleCode(); }

  // A new object with the thirteen properties in their fixed order; the geo values are null
  // when the lookup did not give them.
  Utils::Json GetPropsDictionary();

 private:
  std::function<std::string()> _appsFlyerIdGetter;
  Providers::EnvironmentPropsProvider _environment;
  Providers::DeviceIdsPropsProvider _device;
  std::optional<Providers::GeoPropsProvider> _geo;
  Providers::LocalePropsProvider _locale;
};

}  // namespace KestrelSdk::Core::DeviceProperties
