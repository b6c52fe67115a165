#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/task.h"
#include "platform/http/http_client.h"
#include "sdk/core/utils/json.h"

namespace KestrelSdk::Core::Utils {

// Sends requests with JSON bodies to one service (a base URL and fixed headers) over the engine's
// HTTP client and answers the response as a JSON object. Completions come from the frame loop.
// Requests are independent of the wrapper once sent: it may be destroyed while they are in
// flight. A task that is destroyed before its answer arrived cancels its request.
//
// Redirects: a request carrying the token (an "Authorization" header) follows them only on its
// own scheme, host and port; any other request to an https:// address only to https://
// addresses. A redirect elsewhere fails the request without anything sent there, and the first
// such failure of a wrapper logs one error naming the setting of the base URL and the target.
class JsonWebRequestWrapper {
 public:
  // "Content-Type" and "Accept", both "application/json"; no base URL.
  explicit JsonWebRequestWrapper(Kiln::HttpClient& http);

  // `settingName` is the setting the base URL comes from ("siphonBaseUrl"), for the error above.
  JsonWebRequestWrapper& SetBaseUrl(std::string baseUrl, std::string settingName);
  // Throws std::invalid_argument when a header of that name is there already.
  JsonWebRequestWrapper& AddHeader(std::string name, std::string value);
  // How long a request may take before it fails; the engine's default until set.
  JsonWebRequestWrapper& SetTimeoutMs(long timeoutMs);

  // GET base URL + `url`, with `queryParams` (an object, or null for none) appended as
  // "?name=value&..." unescaped. Fails with JsonRequestError on a network error, an HTTP error
  // status, or an answer that is not a JSON object (an empty one included).
  Kiln::Task<Json> Get(std::string url, Json queryParams = nullptr);
  // POST of the compact JSON text of `data` to base URL + `url`. Fails as Get does, except that
  // an empty answer gives an empty object.
  Kiln::Task<Json> Post(std::string url, const Json& data);

  const std::vector<std::pair<std::string, std::string>>& Headers() const { return _headers; }

  // The JSON object a response to `what` ("POST https://...") answers, read at any depth without
  // recursion. An empty body is an empty object when `emptyIsObject`; every failure is a
  // JsonRequestError.
  static Json ReadAnswer(const Kiln::HttpResponse& response, const std::string& what, bool emptyIsObject);

 private:
  // Shared with the requests in flight: whether a refused redirect has been reported.
  struct RedirectReport {
    std::string settingName;
    bool reported = false;
  };

  Kiln::HttpRequest GetFilledRequest(const std::string& url, const char* method) const;
  static Kiln::Task<Json> SendRequest(Kiln::HttpClient* http, Kiln::HttpRequest request, bool emptyIsObject,
                                      std::shared_ptr<RedirectReport> report);

  Kiln::HttpClient& _http;
  std::string _baseUrl;
  std::shared_ptr<RedirectReport> _redirectReport = std::make_shared<RedirectReport>();
  std::vector<std::pair<std::string, std::string>> _headers;
  long _timeoutMs = Kiln::HttpRequest{}.timeoutMs;
};

}  // namespace KestrelSdk::Core::Utils
