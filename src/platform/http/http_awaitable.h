#pragma once

#include "platform/async/completion_source.h"
#include "platform/async/task.h"
#include "platform/http/http_client.h"

namespace Kiln {

// Sends a request and completes with its response, resumed from the frame loop's poll.
inline Task<HttpResponse> SendAsync(HttpClient& client, HttpRequest request) {
  CompletionSource<HttpResponse> done;
  client.Send(std::move(request), [done](const HttpResponse& response) mutable { done.TrySetResult(response); });
  co_return co_await done;
}

}  // namespace Kiln
