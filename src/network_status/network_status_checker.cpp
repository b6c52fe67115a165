/*
 * Keeps one connection status, fed by two loops that start together and run until the running flag
 * drops. The probe loop sends a request, waits and repeats, and can turn the status on or off; the
 * reachability loop looks every frame and can only turn it off. Both go through TryUpdateStatus,
 * which calls the listeners. The static methods work on the shared state and not on the checker,
 * so a suspended task can resume after the checker is gone.
 */
#include "network_status/network_status_checker.h"

#include <algorithm>

#include "platform/async/awaitables.h"
#include "platform/core/log.h"
#include "platform/http/http_awaitable.h"

namespace Corvel::NetworkStatus {
namespace {

// "http://host..." or "https://host...", with a host.
bool IsUsableUrl(const std::string& url) {
  for (const char* scheme : {"https://", "http://"}) {
    if (url.starts_with(scheme)) {
      const std::string rest = url.substr(std::string(scheme).size());
      return !rest.empty() && rest.front() != '/' && rest.find_first_of(" \t\r\n") == std::string::npos;
    }
  }
  return false;
}

}  // namespace

NetworkStatusChecker::NetworkStatusChecker(int requestTimeout, int connectionTestInterval,
                                           NetworkStatusPlatform platform)
    : _state(std::make_shared<State>(State{requestTimeout, connectionTestInterval, std::move(platform)})) {
  _state->probeUrlUsable = IsUsableUrl(_state->platform.probeUrl);
  if (!_state->probeUrlUsable) {
    Kiln::Log::Warning("Setting probeUrl \"" + _state->platform.probeUrl +
                       "\" is not an http(s) address: the connection is reported as not connected");
  }
  // The status before the first probe is the platform's report, or false without a callback; no
  // listener can be registered yet to hear it.
  _state->isConnected = _state->platform.isAnyNetworkReachable && _state->platform.isAnyNetworkReachable();
}

NetworkStatusChecker::~NetworkStatusChecker() {
  // Suspended tasks still hold the state, so it is emptied rather than freed: a late probe result
  // then finds no listener to call.
  _state->isRunning = false;
  _state->onStatusChange.clear();
}

bool NetworkStatusChecker::IsConnected() const { return _state->isConnected; }

void NetworkStatusChecker::AddStatusChangeListener(StatusChangeListener listener) {
  _state->onStatusChange.push_back(std::move(listener));
}

void NetworkStatusChecker::RemoveStatusChangeListener(const StatusChangeListener& listener) {
  auto& listeners = _state->onStatusChange;
  auto found = std::find(listeners.begin(), listeners.end(), listener);
  if (found != listeners.end()) listeners.erase(found);
}

void NetworkStatusChecker::Start() {
  _state->isRunning = true;
  ProbeLoop(_state).Forget();
  ReachabilityLoop(_state).Forget();
}

void NetworkStatusChecker::Stop() { _state->isRunning = false; }

// Passes the shared state, not this, so the task can outlive the checker.
Kiln::Task<bool> NetworkStatusChecker::TestActualConnection(int timeout) { return TestActualConnection(_state, timeout); }

Kiln::Task<bool> NetworkStatusChecker::TestActualConnection(std::shared_ptr<State> state, int timeout) {
  if (timeout < 0) timeout = state->requestTimeout;
  const bool result = co_await TestConnection(state, timeout);
  TryUpdateStatus(*state, result);
  co_return result;
}

Kiln::Task<bool> NetworkStatusChecker::TestConnection(std::shared_ptr<State> state, int timeout) {
  if (!state->probeUrlUsable || state->platform.http == nullptr) co_return false;
  try {
    const Kiln::HttpResponse response = co_await Kiln::SendAsync(
        *state->platform.http, Kiln::HttpRequest{.method = "GET", .url = state->platform.probeUrl,
                                                 .timeoutMs = static_cast<long>(timeout) * 1000,
                                                 .redirects = Kiln::Redirects::kNone});
    // An unfollowed 302 is within the accepted statuses 1 to 399; a 404 is not.
    co_return response.error.empty() && !response.isNetworkError && !response.isHttpError && response.status > 0 &&
        response.status < 400;
  } catch (const std::exception&) {
    co_return false;
  }
}

void NetworkStatusChecker::TryUpdateStatus(State& state, bool status) {
  if (status == state.isConnected) return;
  // Stored before the calls, so a listener that asks IsConnected gets the new status.
  state.isConnected = status;
  // A listener may add or remove listeners, or destroy the checker: call the ones there were
  // when the change happened and are still there. One that throws is logged; the rest still hear.
  const std::vector<StatusChangeListener> listeners = state.onStatusChange;
  for (const StatusChangeListener& listener : listeners) {
    if (std::find(state.onStatusChange.begin(), state.onStatusChange.end(), listener) == state.onStatusChange.end()) {
      continue;
    }
    Kiln::Log::Guard([&] { (*listener)(status); });
  }
}

Kiln::Task<void> NetworkStatusChecker::ProbeLoop(std::shared_ptr<State> state) {
  while (state->isRunning) {
    co_await TestActualConnection(state, state->requestTimeout);
    // The wait starts when the probe has ended, so a slow probe pushes the next one back by its
    // own duration.
    co_await Kiln::Delay(state->connectionTestInterval);
  }
}

Kiln::Task<void> NetworkStatusChecker::ReachabilityLoop(std::shared_ptr<State> state) {
  while (state->isRunning) {
    // Coming back online is left to the next successful probe. Without a callback this loop
    // changes nothing.
    if (state->isConnected && state->platform.isAnyNetworkReachable && !state->platform.isAnyNetworkReachable()) {
      TryUpdateStatus(*state, false);
    }
    co_await Kiln::NextFrame();
  }
}

}  // namespace Corvel::NetworkStatus
