#include "sdk/core/device_properties/providers/geo_props_provider.h"

#include <exception>

#include "platform/core/log.h"

namespace KestrelSdk::Core::DeviceProperties::Providers {
namespace {
// A member's text: a string as it is, another value as its JSON text; absent when missing or null.
std::optional<std::string> MemberText(const Utils::Json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return std::nullopt;
  return it->is_string() ? it->get<std::string>() : Utils::CompactText(*it);
}
}  // namespace

GeoPropsProvider::GeoPropsProvider(Kiln::HttpClient& http, std::string endpoint, long timeoutMs)
    : _requestWrapper(http) {
  _requestWrapper.SetBaseUrl(std::move(endpoint)).SetTimeoutMs(timeoutMs);
}

Kiln::Task<void> GeoPropsProvider::CollectProps() {
  try {
    const Utils::Json answer = co_await _requestWrapper.Get("");
    _country = MemberText(answer, "countryCode");
    _city = MemberText(answer, "city");
  } catch (const std::exception& error) {
    Kiln::Log::Info(std::string("Geo lookup failed: ") + error.what());
  }
}

}  // namespace KestrelSdk::Core::DeviceProperties::Providers
