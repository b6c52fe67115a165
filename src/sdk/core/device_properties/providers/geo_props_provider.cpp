/*
 * Asks the geo-IP endpoint once per CollectProps and keeps the country and city it names. The
 * answer passes through ReadAnswer, which checks its nesting before reading members, and the
 * results are stored only when the whole reading succeeded. Errors end in the log, so the start-up
 * that awaits this goes on without geo values.
 */
#include "sdk/core/device_properties/providers/geo_props_provider.h"

#include <exception>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/json/json_nesting.h"
#include "platform/json/json_tree.h"

namespace KestrelSdk::Core::DeviceProperties::Providers {
namespace {
// A member's text: a string as it is, another value as its JSON text; absent when missing or null.
std::optional<std::string> MemberText(const Utils::Json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return std::nullopt;
  // A number 42 becomes "42"; a string is taken without the quotes its JSON text would have.
  return it->is_string() ? it->get<std::string>() : Utils::CompactText(*it);
}
}  // namespace

GeoPropsProvider::GeoPropsProvider(Kiln::HttpClient& http, std::string endpoint, long timeoutMs)
    : _requestWrapper(http) {
  _requestWrapper.SetBaseUrl(std::move(endpoint), "geoIpBaseUrl").SetTimeoutMs(timeoutMs);
}

Kiln::Task<void> GeoPropsProvider::CollectProps() {
  try {
    // The endpoint is already the complete URL, so the request adds an empty path. Reading into a
    // local first means that a throw changes neither member.
    GeoValues values = ReadAnswer(co_await _requestWrapper.Get(""));
    _country = std::move(values.country);
    _city = std::move(values.city);
  } catch (const std::exception& error) {
    Kiln::Log::Info(std::string("Geo lookup failed: ") + error.what());
  }
}

GeoPropsProvider::GeoValues GeoPropsProvider::ReadAnswer(const Utils::Json& answer) {
  // Comes before MemberText, which may have to write a nested array or object out as text.
  if (Kiln::JsonDepth(answer) > static_cast<size_t>(Kiln::kMaxJsonNesting)) {
    throw std::runtime_error("the answer is nested deeper than " + std::to_string(Kiln::kMaxJsonNesting) + " levels");
  }
  return {MemberText(answer, "countryCode"), MemberText(answer, "city")};
}

}  // namespace KestrelSdk::Core::DeviceProperties::Providers
