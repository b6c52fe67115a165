#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Kiln {

// The outcome of one request.
// - isNetworkError: no response arrived (refused, timed out, connection closed, TLS failure);
//   status is 0, body and headers are empty and `error` holds curl's message.
// - isHttpError: a response arrived with status >= 400; body and headers are kept.
// - neither flag with a non-empty `error`: the request was refused before it was sent
//   (unsupported method, header with a line break, non-positive timeout), or its answer
//   redirected to an address the request's rule does not follow: `refusedRedirect` is that
//   address, nothing was sent there, and status and headers are the redirect's.
struct HttpResponse {
  long status = 0;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool isNetworkError = false;
  bool isHttpError = false;
  std::string error;
  std::string refusedRedirect;
};

}  // namespace Kiln
