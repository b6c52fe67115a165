#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Kiln {

// One HTTP request as the client sends it. `method` is "GET" or "POST"; a POST sends `body`
// exactly as given, with exactly the headers given (no implied Content-Type).
struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  long timeoutMs = 30000;
};

}  // namespace Kiln
