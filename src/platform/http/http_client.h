#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <curl/curl.h>

#include "platform/http/http_request.h"
#include "platform/http/http_response.h"

namespace Kiln {

using RequestId = uint64_t;

struct HttpClientOptions {
  // A PEM file of the certificate authorities TLS peers are verified against, for platforms
  // without a system store (Android); empty: the system store.
  std::string caBundlePath;
  // Each Poll() first waits until every transfer in flight has its answer or its time-out, so
  // that the frame in which an answer arrives never depends on how fast the network or the
  // machine is (the game's runs on a stepped clock). Off, a request stays in flight over as
  // many frames as the network takes.
  bool waitForAnswers = false;
};

// HTTP client over libcurl's multi interface for the single-threaded frame loop. Nothing
// blocks: Send only starts a transfer, and completions are delivered from Poll(), which the
// loop calls once per frame. TLS peers and host names are verified; redirects are followed as
// each request's rule says (up to 5); any content encoding is accepted and decoded.
class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  explicit HttpClient(HttpClientOptions options = {});
  // Aborts every pending transfer without calling its callback; the callbacks are destroyed.
  // May be called from inside a callback.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts the transfer; onComplete is called exactly once, from a later Poll(), unless the
  // request is cancelled first. Never calls onComplete from inside Send.
  RequestId Send(HttpRequest request, Callback onComplete);

  // Advances every transfer and delivers the completions found. Callbacks may call Send and
  // Cancel; a Poll() made from inside a callback does nothing. Completions that arise during
  // this delivery wait for the next Poll(). An error thrown by a callback goes to the log of
  // unhandled errors and delivery goes on with the next completion.
  void Poll();

  // Drops the request: its callback is never called, and is destroyed. Unknown or finished ids
  // are ignored.
  void Cancel(RequestId id);

  // Requests whose callback is still to come.
  size_t PendingCount() const;

 private:
  struct Transfer;
  struct Completion {
    RequestId id = 0;
    Callback onComplete;
    HttpResponse response;
    bool cancelled = false;
  };

  // Queues a request that cannot be sent; it completes on the next Poll() with `problem`.
  RequestId Refuse(RequestId id, Callback onComplete, std::string problem);
  void Finish(Transfer& transfer, CURLcode result);

  HttpClientOptions _options;
  CURLM* _multi = nullptr;
  RequestId _nextId = 1;
  bool _polling = false;
  // Set while Poll() delivers: tells it that a callback destroyed the client.
  bool* _destroyedFlag = nullptr;
  std::map<RequestId, std::unique_ptr<Transfer>> _transfers;
  std::deque<Completion> _ready;
};

}  // namespace Kiln
