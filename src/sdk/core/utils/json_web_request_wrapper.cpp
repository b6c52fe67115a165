/*
 * Builds requests from a base URL, fixed headers and a timeout, sends them through the HTTP client
 * and turns each response into a JSON object or a JsonRequestError. Get and Post fill a request
 * through GetFilledRequest and hand it to SendRequest, which suspends until the client's callback
 * delivers the response and then lets ReadAnswer judge it. SendRequest is static and gets the
 * client, the request and the shared redirect report as arguments, so it never touches the
 * wrapper; the client itself must outlive the requests.
 */
#include "sdk/core/utils/json_web_request_wrapper.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <stdexcept>

#include "platform/async/completion_source.h"
#include "platform/core/log.h"
#include "platform/json/json_reader.h"
#include "sdk/core/utils/json_request_error.h"

namespace KestrelSdk::Core::Utils {
namespace {

// The text of a query value: strings as they are, anything else as its JSON text.
std::string QueryText(const Json& value) { return value.is_string() ? value.get<std::string>() : CompactText(value); }

bool IsHttps(const std::string& url) {
  constexpr std::string_view kScheme = "https://";
  return url.size() >= kScheme.size() &&
         std::equal(kScheme.begin(), kScheme.end(), url.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Withdraws the request when the task waiting for it ends early; a finished request is ignored.
class CancelOnExit {
 public:
  CancelOnExit(Kiln::HttpClient* http, Kiln::RequestId id) : _http(http), _id(id) {}
  CancelOnExit(const CancelOnExit&) = delete;
  CancelOnExit& operator=(const CancelOnExit&) = delete;
  ~CancelOnExit() { _http->Cancel(_id); }

 private:
  Kiln::HttpClient* _http;
  Kiln::RequestId _id;
};

}  // namespace

JsonWebRequestWrapper::JsonWebRequestWrapper(Kiln::HttpClient& http)
    : _http(http), _headers{{"Content-Type", "application/json"}, {"Accept", "application/json"}} {}

JsonWebRequestWrapper& JsonWebRequestWrapper::SetBaseUrl(std::string baseUrl, std::string settingName) {
  _baseUrl = std::move(baseUrl);
  // Written through the shared report, so a request already in flight names the new setting if its
  // redirect is refused later.
  _redirectReport->settingName = std::move(settingName);
  return *this;
}

JsonWebRequestWrapper& JsonWebRequestWrapper::AddHeader(std::string name, std::string value) {
  for (const auto& header : _headers) {
    // The two headers set by the constructor are in this list, so adding "Content-Type" or
    // "Accept" throws as well.
    if (header.first == name) throw std::invalid_argument("header \"" + name + "\" is set already");
  }
  _headers.emplace_back(std::move(name), std::move(value));
  return *this;
}

JsonWebRequestWrapper& JsonWebRequestWrapper::SetTimeoutMs(long timeoutMs) {
  _timeoutMs = timeoutMs;
  return *this;
}

Kiln::HttpRequest JsonWebRequestWrapper::GetFilledRequest(const std::string& url, const char* method) const {
  Kiln::HttpRequest request;
  request.method = method;
  request.url = _baseUrl + url;
  request.headers = _headers;
  request.timeoutMs = _timeoutMs;
  // The token's rule is tested first because it is the narrower one: an https request with a token
  // must stay on its origin, not merely on https. A plain http request without a token keeps the
  // client's default.
  if (std::any_of(_headers.begin(), _headers.end(), [](const auto& header) { return header.first == "Authorization"; })) {
    request.redirects = Kiln::Redirects::kSameOrigin;
  } else if (IsHttps(request.url)) {
    request.redirects = Kiln::Redirects::kSameScheme;
  }
  return request;
}

Kiln::Task<Json> JsonWebRequestWrapper::Get(std::string url, Json queryParams) {
  // Null or an empty object leaves the URL without a "?". For {"a": 1, "b": "x"} the loop builds
  // "a=1&b=x"; QueryText keeps the JSON quotes off the "x".
  if (queryParams.is_object() && !queryParams.empty()) {
    std::string query;
    for (const auto& [name, value] : queryParams.items()) {
      if (!query.empty()) query += '&';
      query += name + "=" + QueryText(value);
    }
    url += "?" + query;
  }
  return SendRequest(&_http, GetFilledRequest(url, "GET"), false, _redirectReport);
}

Kiln::Task<Json> JsonWebRequestWrapper::Post(std::string url, const Json& data) {
  Kiln::HttpRequest request = GetFilledRequest(url, "POST");
  request.body = CompactText(data);
  return SendRequest(&_http, std::move(request), true, _redirectReport);
}

Kiln::Task<Json> JsonWebRequestWrapper::SendRequest(Kiln::HttpClient* http, Kiln::HttpRequest request,
                                                    bool emptyIsObject, std::shared_ptr<RedirectReport> report) {
  // Copied before the request is moved into Send, since the log line and the errors need it
  // afterwards.
  const std::string what = request.method + " " + request.url;
  Kiln::CompletionSource<Kiln::HttpResponse> done;
  const Kiln::RequestId id =
      http->Send(std::move(request), [done](const Kiln::HttpResponse& response) mutable { done.TrySetResult(response); });
  // Must stand before the co_await: destroying the suspended coroutine destroys its locals, and
  // that is what cancels the request.
  CancelOnExit cancel(http, id);
  const Kiln::HttpResponse response = co_await done;
  // The flag is shared by the wrapper's requests, so later refusals are not logged again. Each of
  // them still fails in ReadAnswer.
  if (!response.refusedRedirect.empty() && !report->reported) {
    report->reported = true;
    Kiln::Log::Error("Setting \"" + report->settingName + "\": " + what + ": " + response.error);
  }
  co_return ReadAnswer(response, what, emptyIsObject);
}

Json JsonWebRequestWrapper::ReadAnswer(const Kiln::HttpResponse& response, const std::string& what,
                                       bool emptyIsObject) {
  // A refused redirect is tested before the HTTP status so that the message carries the client's
  // explanation and not just a status number.
  if (response.isNetworkError || !response.refusedRedirect.empty()) {
    throw JsonRequestError(what + " failed: " + response.error, response.status);
  }
  if (response.isHttpError) {
    throw JsonRequestError(what + " answered HTTP status " + std::to_string(response.status), response.status);
  }
  // An error text with none of the flags above set counts as no answer, hence status 0.
  if (!response.error.empty()) throw JsonRequestError(what + " was refused: " + response.error, 0);
  // Must precede the parser, because empty text is not valid JSON. Get passes false and so fails
  // there.
  if (response.body.empty() && emptyIsObject) return Json::object();
  Json answer;
  try {
    answer = Kiln::ParseJson<Json>(response.body);
  } catch (const Json::exception& error) {
    // Translated so that callers have a single exception type to catch for a bad answer.
    throw JsonRequestError(what + " answered a body that is not JSON: " + error.what(), response.status);
  }
  if (!answer.is_object()) {
    throw JsonRequestError(what + " answered JSON that is not an object", response.status);
  }
  return answer;
}

}  // namespace KestrelSdk::Core::Utils
