#pragma once

#include <string>
#include <vector>

#include "platform/async/task.h"
#include "sdk/core/utils/json.h"
#include "sdk/core/utils/json_web_request_wrapper.h"
#include "sdk/siphon/event_data.h"
#include "sdk/siphon/user_prop_data.h"

namespace KestrelSdk::Siphon {

// The Siphon collector service: JSON posts to "/collector/event" and "/collector/user-property"
// under the base URL, with "Authorization: Bearer <token>". Device values come from
// Kestrel::DeviceProps().
class SiphonApi {
 public:
  SiphonApi(Kiln::HttpClient& http, std::string baseUrl, const std::string& token, long timeoutMs);

  // Complete when the service accepted the request; fail with the request's error otherwise.
  Kiln::Task<void> TryCollectEvents(const std::vector<EventData>& events);
  Kiln::Task<void> TryCollectUserProps(const std::vector<UserPropData>& userProps);

  // "platform", "idfa", "idfv", "idfm", "appsflyer_uid", made afresh at each call.
  static Core::Utils::Json GetDefaultArgs();
  // The request bodies.
  static Core::Utils::Json EventsBody(const std::vector<EventData>& events);
  static Core::Utils::Json UserPropsBody(const std::vector<UserPropData>& userProps);

 private:
  static Kiln::Task<void> Accepted(Kiln::Task<Core::Utils::Json> request);

  Core::Utils::JsonWebRequestWrapper _requestWrapper;
};

}  // namespace KestrelSdk::Siphon
