// Feeds arbitrary bytes to the geo lookup as the body of the geo service's answer: the SDK's JSON
// wrapper reads it as the answer to a GET, then the provider takes "countryCode" and "city" from
// it. An answer may be refused only with a std::runtime_error (the wrapper's JsonRequestError for
// an answer that is no JSON object, the provider's for one nested too deep); anything else that
// escapes, and every crash or hang, is a finding.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "sdk/core/device_properties/providers/geo_props_provider.h"
#include "sdk/core/utils/json_web_request_wrapper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Kiln::HttpResponse response;
  response.status = 200;
  response.body.assign(reinterpret_cast<const char*>(data), size);
  try {
    const KestrelSdk::Core::Utils::Json answer =
        KestrelSdk::Core::Utils::JsonWebRequestWrapper::ReadAnswer(response, "GET http://geo.invalid/json", false);
    const auto values = KestrelSdk::Core::DeviceProperties::Providers::GeoPropsProvider::ReadAnswer(answer);
    (void)values;
  } catch (const std::runtime_error&) {
  }
  return 0;
}
