#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/task.h"
#include "platform/http/http_client.h"

namespace Corvel::NetworkStatus {

// What the checker needs of the platform: an HTTP client for the probe, the probe's address,
// and the platform's report whether any network is reachable at all.
struct NetworkStatusPlatform {
  Kiln::HttpClient* http = nullptr;
  // An http(s) URL of a small object; anything else makes every probe "not connected".
  std::string probeUrl;
  std::function<bool()> isAnyNetworkReachable;
};

// Decides whether the device is really online: a probe of a known address every
// `connectionTestInterval` seconds of game time, and, every frame in between, the platform's
// reachability report, which can only turn the status off. Listeners hear changes only.
class NetworkStatusChecker {
 public:
  // A listener is compared by identity: remove it with the pointer that added it.
  using StatusChangeListener = std::shared_ptr<const std::function<void(bool)>>;

  NetworkStatusChecker(int requestTimeout, int connectionTestInterval, NetworkStatusPlatform platform);
  // Ends both loops at their next check; a probe in flight finishes without touching this checker.
  ~NetworkStatusChecker();
  NetworkStatusChecker(const NetworkStatusChecker&) = delete;
  NetworkStatusChecker& operator=(const NetworkStatusChecker&) = delete;

  bool IsConnected() const;

  void AddStatusChangeListener(StatusChangeListener listener);
  void RemoveStatusChangeListener(const StatusChangeListener& listener);

  // Starts the periodic probe loop and the reachability loop; both run inside this call up to
  // their first wait.
  void Start();
  // The loops end at their next check of the running flag; nothing is cancelled.
  void Stop();

  // One probe whose result also becomes the status. A negative time-out means the default one.
  // A redirect is not followed: its own status decides, like any other answer's.
  Kiln::Task<bool> TestActualConnection(int timeout);

 private:
  // Shared with the loops and the probes in flight, so that they outlive a destroyed checker.
  struct State {
    int requestTimeout;
    int connectionTestInterval;
    NetworkStatusPlatform platform;
    bool probeUrlUsable = false;
    bool isRunning = false;
    bool isConnected = false;
    std::vector<StatusChangeListener> onStatusChange;
  };

  static Kiln::Task<bool> TestActualConnection(std::shared_ptr<State> state, int timeout);
  static Kiln::Task<bool> TestConnection(std::shared_ptr<State> state, int timeout);
  static void TryUpdateStatus(State& state, bool status);
  static Kiln::Task<void> ProbeLoop(std::shared_ptr<State> state);
  static Kiln::Task<void> ReachabilityLoop(std::shared_ptr<State> state);

  std::shared_ptr<State> _state;
};

}  // namespace Corvel::NetworkStatus
