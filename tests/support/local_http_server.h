#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace TestSupport {

struct SelfSignedCertificate;

// An HTTP server on 127.0.0.1 at a free port, serving from a background thread; HTTPS when made
// with a certificate. Register handlers on Server() before Start(); the destructor stops the
// server and joins. The socket options of Server() are the helper's own: leave them as they are.
class LocalHttpServer {
 public:
  LocalHttpServer();
  explicit LocalHttpServer(const SelfSignedCertificate& certificate);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  httplib::Server& Server() { return *_server; }

  // Binds and starts serving; throws std::runtime_error when no port could be bound.
  void Start();
  // Stops serving and joins; the port then refuses connections. Safe to call more than once.
  void Stop();

  int Port() const { return _port; }
  // "http://127.0.0.1:<port><path>", or "https://..."
  std::string Url(const std::string& path) const;

  // For handlers that must stall: blocks until `limit` has passed or the server is stopping,
  // so that a stalled handler never holds up the end of a test.
  void Stall(std::chrono::milliseconds limit);

 private:
  explicit LocalHttpServer(std::unique_ptr<httplib::Server> server, std::string scheme);

  std::unique_ptr<httplib::Server> _server;
  std::string _scheme;
  std::thread _thread;
  int _port = 0;
  socket_t _listenSocket = INVALID_SOCKET;
  std::mutex _mutex;
  std::condition_variable _stopping;
  bool _stopRequested = false;
};

}  // namespace TestSupport
