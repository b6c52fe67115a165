#include "support/local_http_server.h"

#include "support/self_signed_certificate.h"

#include <sys/socket.h>

#include <stdexcept>

namespace TestSupport {

namespace {
// Each open connection holds a server thread, idle keep-alive ones included: enough threads
// that many concurrent requests are served at once rather than queued.
constexpr size_t kThreads = 64;
}  // namespace

// Stopping waits for threads on idle keep-alive connections to time out: keep that wait short.
LocalHttpServer::LocalHttpServer() : LocalHttpServer(std::make_unique<httplib::Server>(), "http") {}

LocalHttpServer::LocalHttpServer(const SelfSignedCertificate& certificate)
    : LocalHttpServer(std::make_unique<httplib::SSLServer>(certificate.certificatePath.c_str(), certificate.keyPath.c_str()),
                      "https") {}

LocalHttpServer::LocalHttpServer(std::unique_ptr<httplib::Server> server, std::string scheme)
    : _server(std::move(server)), _scheme(std::move(scheme)) {
  _server->new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  _server->set_keep_alive_timeout(1);
  _server->set_socket_options([this](socket_t socket) {
    httplib::default_socket_options(socket);
    _listenSocket = socket;
  });
}

LocalHttpServer::~LocalHttpServer() { Stop(); }

void LocalHttpServer::Start() {
  _port = _server->bind_to_any_port("127.0.0.1");
  if (_port <= 0) throw std::runtime_error("LocalHttpServer: could not bind 127.0.0.1");
  // httplib listens with a backlog of 5: a burst of connections beyond that has SYNs dropped
  // and retried a second later. Listening again on the bound socket raises the backlog.
  ::listen(_listenSocket, SOMAXCONN);
  _thread = std::thread([this] { _server->listen_after_bind(); });
  // stop() only takes effect once the accept loop runs; the bound socket already queues
  // connections, so waiting here costs nothing but keeps Stop() reliable.
  for (int i = 0; i < 5000 && !_server->is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!_server->is_running()) {
    Stop();
    throw std::runtime_error("LocalHttpServer: the server did not start");
  }
}

void LocalHttpServer::Stop() {
  {
    std::lock_guard lock(_mutex);
    _stopRequested = true;
  }
  _stopping.notify_all();
  _server->stop();
  if (_thread.joinable()) _thread.join();
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return _scheme + "://127.0.0.1:" + std::to_string(_port) + path;
}

void LocalHttpServer::Stall(std::chrono::milliseconds limit) {
  std::unique_lock lock(_mutex);
  _stopping.wait_for(lock, limit, [this] { return _stopRequested; });
}

}  // namespace TestSupport
