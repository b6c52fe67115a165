#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Kiln {

// Which redirects the client follows for a request, at most 5 in a row.
enum class Redirects {
  kAny,         // to any http:// or https:// address
  kSameScheme,  // to addresses of the request's own scheme; a redirect to another fails the request
  kSameOrigin,  // to the request's own scheme, host and port; a redirect elsewhere fails the request
  kNone,        // none: the redirect's own answer is the response
};

// One HTTP request as the client sends it. `method` is "GET" or "POST"; a POST sends `body`
// exactly as given, with exactly the headers given (no implied Content-Type).
struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  long timeoutMs = 30000;
  Redirects redirects = Redirects::kAny;
};

}  // namespace Kiln
