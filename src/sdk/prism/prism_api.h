#pragma once

#include <string>

#include "platform/async/task.h"
#include "platform/http/http_client.h"
#include "sdk/core/utils/json_web_request_wrapper.h"
#include "sdk/prism/prism_json.h"
#include "sdk/prism/resolvers/experiments/experiments_resolver.h"

namespace KestrelSdk::Prism {

// The Prism service: GET "/config" and POST "/experiment-variant" under the service's address
// + "/api/v1.0", with "Authorization: Bearer <token>". Device values come from
// Kestrel::DeviceProps().
class PrismApi {
 public:
  static constexpr const char* kApiPath = "/api/v1.0";

  // `serviceUrl` is the service's address, without the API path.
  PrismApi(Kiln::HttpClient& http, const std::string& serviceUrl, const std::string& token, long timeoutMs);

  // The configuration document, as the service sent it. Fails with the request's error.
  Kiln::Task<Json> FetchConfig();
  // Reports the assignments; completes when the service accepted them. The answer is not used.
  Kiln::Task<void> PushSelectedVariants(const Resolvers::Experiments::SelectedVariants& selectedVariants);

  // "idfa", "idfv", "idfm", made afresh at each call.
  static Json GetDefaultArgs();
  // The report: the default arguments, then "variants" with one object per assignment in the
  // order given, each "experiment_id" then "variant_id".
  static Json SelectedVariantsBody(const Resolvers::Experiments::SelectedVariants& selectedVariants);

 private:
  static Kiln::Task<void> Accepted(Kiln::Task<Json> request);

  Core::Utils::JsonWebRequestWrapper _requestWrapper;
};

}  // namespace KestrelSdk::Prism
