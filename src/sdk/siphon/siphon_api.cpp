/*
 * Builds the JSON bodies from queued records and current device values and posts them through one
 * request wrapper. The constructor sets the base URL, authorization header and timeout once for
 * both kinds of request. Each post is wrapped by Accepted, which reduces the answer to success or
 * failure.
 */
#include "sdk/siphon/siphon_api.h"

#include "sdk/core/kestrel.h"

namespace KestrelSdk::Siphon {

using Core::Kestrel;
using Core::Utils::Json;

SiphonApi::SiphonApi(Kiln::HttpClient& http, std::string baseUrl, const std::string& token, long timeoutMs)
    : _requestWrapper(http) {
  // The token is built into the header here, so using another token takes a new SiphonApi.
  _requestWrapper.SetBaseUrl(std::move(baseUrl), "siphonBaseUrl").AddHeader("Authorization", "Bearer " + token).SetTimeoutMs(timeoutMs);
}

Json SiphonApi::GetDefaultArgs() {
  auto& device = Kestrel::DeviceProps();
  Json args = Json::object();
  args["platform"] = device.GetOS();
  args["idfa"] = device.GetIDFA();
  args["idfv"] = device.GetIDFV();
  args["idfm"] = device.GetIDFM();
  args["appsflyer_uid"] = device.GetAFID();
  return args;
}

Json SiphonApi::EventsBody(const std::vector<EventData>& events) {
  auto& device = Kestrel::DeviceProps();
  Json body = GetDefaultArgs();
  body["app_version"] = device.GetAppVersion();
  body["os_version"] = device.GetOSVersion();
  Json list = Json::array();
  for (const EventData& event : events) {
    Json item = Json::object();
    item["event_name"] = event.Name;
    // Null parameters are sent as an explicit null member, not left out.
    item["event_params"] = event.Params;
    item["event_time_ms"] = event.Timestamp;
    list.push_back(std::move(item));
  }
  body["events"] = std::move(list);
  return body;
}

Json SiphonApi::UserPropsBody(const std::vector<UserPropData>& userProps) {
  auto& device = Kestrel::DeviceProps();
  Json body = GetDefaultArgs();
  Json props = Json::object();
  // Later records overwrite earlier ones of the same name: a property queued as 1 and then as 2 is
  // sent once, as 2.
  for (const UserPropData& prop : userProps) props[prop.Name] = prop.Value;
  // The device's own members come last; a pending property of the same name gives way to them.
  props["__app_version__"] = device.GetAppVersion();
  props["__device_type__"] = device.GetDeviceType();
  props["__device_vendor__"] = device.GetDeviceVendor();
  props["__device_country__"] = device.GetDeviceCountryCode();
  props["__device_locale__"] = device.GetDeviceLocaleCode();
  props["__os_version__"] = device.GetOSVersion();
  props["__geo_city__"] = device.GetCity();
  props["__geo_country__"] = device.GetCountry();
  body["user_properties"] = std::move(props);
  return body;
}

Kiln::Task<void> SiphonApi::TryCollectEvents(const std::vector<EventData>& events) {
  // The body is complete before the task is returned, so the request does not depend on the
  // caller's vector.
  return Accepted(_requestWrapper.Post("/collector/event", EventsBody(events)));
}

Kiln::Task<void> SiphonApi::TryCollectUserProps(const std::vector<UserPropData>& userProps) {
  return Accepted(_requestWrapper.Post("/collector/user-property", UserPropsBody(userProps)));
}

// Taking the task by value keeps it alive while it is awaited. The answer's content is dropped,
// and an error passes on to whoever awaits the result.
Kiln::Task<void> SiphonApi::Accepted(Kiln::Task<Json> request) { co_await request; }

}  // namespace KestrelSdk::Siphon
