#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/async/completion_source.h"
#include "platform/async/task.h"
#include "platform/http/http_client.h"

namespace Kiln {

namespace HttpDetail {

// Shared by the copies of one request's callback. When the client drops the callback without
// calling it (the client was destroyed), the awaiting task fails instead of waiting forever.
class PendingResponse {
 public:
  PendingResponse(CompletionSource<HttpResponse> done, std::string what)
      : _done(std::move(done)), _what(std::move(what)) {}
  PendingResponse(const PendingResponse&) = delete;
  PendingResponse& operator=(const PendingResponse&) = delete;
  ~PendingResponse() {
    _done.TrySetException(std::make_exception_ptr(std::runtime_error("HTTP request aborted before it completed: " + _what)));
  }
  void Complete(const HttpResponse& response) { _done.TrySetResult(response); }

 private:
  CompletionSource<HttpResponse> _done;
  std::string _what;
};

}  // namespace HttpDetail

// Sends a request and completes with its response, resumed from the frame loop's poll.
// Destroying the task while the request runs aborts the transfer; destroying the client fails
// the task with std::runtime_error.
inline Task<HttpResponse> SendAsync(HttpClient& client, HttpRequest request) {
  CompletionSource<HttpResponse> done;
  auto pending = std::make_shared<HttpDetail::PendingResponse>(done, request.method + " " + request.url);
  const RequestId id =
      client.Send(std::move(request), [pending](const HttpResponse& response) { pending->Complete(response); });
  pending.reset();  // the callback alone holds it now
  // While `done` is unfinished the client holds the callback, so it is alive to be told.
  struct AbortOnExit {
    HttpClient& client;
    RequestId id;
    const CompletionSource<HttpResponse>& done;
    ~AbortOnExit() {
      if (!done.IsCompleted()) client.Cancel(id);
    }
  } abort{client, id, done};
  co_return co_await done;
}

}  // namespace Kiln
