/*
 * Fills one provider per group of device properties from a single reading of the platform's facts,
 * then answers reads from those providers. The geo provider needs the HTTP client and the
 * settings, so it exists only from Initialize on, and its readers check for it first. Plain
 * getters turn a missing geo value into an empty string, while the dictionary keeps it as null.
 */
#include "sdk/core/device_properties/device_props.h"

#include <exception>
#include <stdexcept>

#include "platform/core/log.h"

namespace KestrelSdk::Core::DeviceProperties {
namespace {
Utils::Json OrNull(const std::optional<std::string>& value) { return value ? Utils::Json(*value) : Utils::Json(); }
}  // namespace

// The environment is taken by value, so the coroutine keeps its own copy across the wait.
// Everything but the geo values is in place before the single await.
Kiln::Task<void> DeviceProps::Initialize(KestrelEnvironment environment) {
  if (!environment.deviceFacts || !environment.http) {
    throw std::logic_error("the SDK environment has no device facts or HTTP client");
  }
  const DeviceFacts facts = environment.deviceFacts();
  _environment.CollectProps(facts);
  _locale.CollectLocaleCode(facts);
  _locale.CollectCountryCode(facts);
  // Engaged before the lookup is awaited: a read during the wait finds a provider whose values are
  // still absent.
  _geo.emplace(*environment.http, environment.settings.geoIpBaseUrl + "/json", environment.settings.geoIpTimeoutMs);
  _device.CollectProps(facts);
  co_await _geo->CollectProps();
}

void DeviceProps::SetAppsFlyerIdGetter(std::function<std::string()> getter) { _appsFlyerIdGetter = std::move(getter); }

std::string DeviceProps::GetAFID() const {
  if (!_appsFlyerIdGetter) return "";
  // The getter is outside code: its failure costs only the id, not the request that reads it.
  try {
    return _appsFlyerIdGetter();
  } catch (const std::exception& error) {
    Kiln::Log::Warning(std::string("AppsFlyer id getter failed: ") + error.what());
    return "";
  }
}

std::string DeviceProps::GetCountry() const { return _geo ? _geo->Country().value_or("") : ""; }

std::string DeviceProps::GetCity() const { return _geo ? _geo->City().value_or("") : ""; }

// Not const, because reading "idfa" may start another advertising id lookup.
Utils::Json DeviceProps::GetPropsDictionary() {
  Utils::Json props = Utils::Json::object();
  props["app_version"] = GetAppVersion();
  props["device_type"] = GetDeviceType();
  props["device_vendor"] = GetDeviceVendor();
  props["os"] = GetOS();
  props["os_version"] = GetOSVersion();
  props["idfa"] = GetIDFA();
  props["idfv"] = GetIDFV();
  props["idfm"] = GetIDFM();
  props["afid"] = GetAFID();
  props["device_country"] = GetDeviceCountryCode();
  props["device_locale"] = GetDeviceLocaleCode();
  props["geo_city"] = _geo ? OrNull(_geo->City()) : Utils::Json();
  props["geo_country"] = _geo ? OrNull(_geo->Country()) : Utils::Json();
  return props;
}

}  // namespace KestrelSdk::Core::DeviceProperties
