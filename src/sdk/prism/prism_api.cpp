/*
 * Sends the two Prism requests through one wrapper that the constructor sets up with address,
 * token and timeout. A report's body starts from the device values, read at the moment of the
 * call, and gains the list of assignments.
 */
#include "sdk/prism/prism_api.h"

#include "sdk/core/kestrel.h"

namespace KestrelSdk::Prism {

using Core::Kestrel;

PrismApi::PrismApi(Kiln::HttpClient& http, const std::string& serviceUrl, const std::string& token, long timeoutMs)
    : _requestWrapper(http) {
  _requestWrapper.SetBaseUrl(serviceUrl + kApiPath, "prismBaseUrl")
      .AddHeader("Authorization", "Bearer " + token)
      .SetTimeoutMs(timeoutMs);
}

Json PrismApi::GetDefaultArgs() {
  auto& device = Kestrel::DeviceProps();
  Json args = Json::object();
  args["idfa"] = device.GetIDFA();
  args["idfv"] = device.GetIDFV();
  args["idfm"] = device.GetIDFM();
  return args;
}

Json PrismApi::SelectedVariantsBody(const Resolvers::Experiments::SelectedVariants& selectedVariants) {
  Json body = GetDefaultArgs();
  Json variants = Json::array();
  for (const auto& assignment : selectedVariants) {
    variants.push_back({{"experiment_id", assignment.experimentId}, {"variant_id", assignment.variantId}});
  }
  body["variants"] = std::move(variants);
  return body;
}

Kiln::Task<Json> PrismApi::FetchConfig() { return _requestWrapper.Get("/config"); }

// Not a coroutine itself: the body is built during the call, so the caller's list is not referred
// to afterwards.
Kiln::Task<void> PrismApi::PushSelectedVariants(const Resolvers::Experiments::SelectedVariants& selectedVariants) {
  return Accepted(_requestWrapper.Post("/experiment-variant", SelectedVariantsBody(selectedVariants)));
}

// Takes the request by value so that the coroutine owns it until the answer arrives; the answer is
// dropped, while a failure still reaches the awaiting caller.
Kiln::Task<void> PrismApi::Accepted(Kiln::Task<Json> request) { co_await std::move(request); }

}  // namespace KestrelSdk::Prism
