// Feeds arbitrary answers to the collector client's posts. The first byte picks the endpoint
// ("/collector/event" or "/collector/user-property"), the HTTP status and how the request ended
// (an answer, no answer, a refused redirect, refused before sending); the rest is the body, or the
// error text. The SDK's JSON wrapper reads it as it reads the answer to a POST (an empty body is an
// empty object); Siphon keeps nothing of an answer but whether it failed. An answer may fail only
// with a JsonRequestError; anything else that escapes, and every crash or hang, is a finding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/core/utils/json_request_error.h"
#include "sdk/core/utils/json_web_request_wrapper.h"

namespace {

constexpr std::array<long, 8> kStatuses = {200, 201, 204, 302, 400, 401, 500, 503};
constexpr std::array<const char*, 2> kEndpoints = {"POST https://collector.invalid/collector/event",
                                                   "POST https://collector.invalid/collector/user-property"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  Kiln::HttpResponse response;
  response.status = kStatuses[choice % kStatuses.size()];
  response.isHttpError = response.status >= 400;
  switch ((choice >> 4) % 4) {
    case 0: response.body = rest; break;
    case 1:
      response = Kiln::HttpResponse{};
      response.isNetworkError = true;
      response.error = rest;
      break;
    case 2:
      response.isHttpError = false;
      response.refusedRedirect = rest;
      response.error = "redirect to " + rest + " refused";
      break;
    default:
      response = Kiln::HttpResponse{};
      response.error = rest.empty() ? "refused" : rest;
      break;
  }
  try {
    KestrelSdk::Core::Utils::JsonWebRequestWrapper::ReadAnswer(response, kEndpoints[(choice >> 3) % 2], true);
  } catch (const KestrelSdk::Core::Utils::JsonRequestError&) {
  }
  return 0;
}
