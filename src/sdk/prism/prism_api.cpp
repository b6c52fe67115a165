#include "sdk/prism/prism_api.h"

#include <stdexcept>

#include "sdk/core/kestrel.h"
#include "sdk/prism/document_element.h"
#include "sdk/prism/json_depth.h"

namespace KestrelSdk::Prism {

using Core::Kestrel;

PrismApi::PrismApi(Kiln::HttpClient& http, const std::string& serviceUrl, const std::string& token, long timeoutMs)
    : _configUrl(serviceUrl + kApiPath + "/config"), _requestWrapper(http) {
  _requestWrapper.SetBaseUrl(serviceUrl + kApiPath)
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

Kiln::Task<Json> PrismApi::FetchConfig() { return WithinDepth(_requestWrapper.Get("/config"), "GET " + _configUrl); }

Kiln::Task<void> PrismApi::PushSelectedVariants(const Resolvers::Experiments::SelectedVariants& selectedVariants) {
  return Accepted(_requestWrapper.Post("/experiment-variant", SelectedVariantsBody(selectedVariants)));
}

Kiln::Task<Json> PrismApi::WithinDepth(Kiln::Task<Json> request, std::string what) {
  Json document = co_await std::move(request);
  if (NestedDeeperThan(document, DocumentElement::kMaxDocumentDepth)) {
    throw std::runtime_error(what + " answered a document nested deeper than " +
                             std::to_string(DocumentElement::kMaxDocumentDepth) + " levels");
  }
  co_return std::move(document);
}

Kiln::Task<void> PrismApi::Accepted(Kiln::Task<Json> request) { co_await std::move(request); }

}  // namespace KestrelSdk::Prism
