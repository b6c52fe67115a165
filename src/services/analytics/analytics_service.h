#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analytics/amplitude_module/amplitude_analytics_module.h"
#include "analytics/apps_flyer_module/apps_flyer_analytics_module.h"
#include "analytics/firebase_module/firebase_analytics_module.h"
#include "analytics/siphon_module/siphon_analytics_module.h"
#include "configs/analytics_config.h"
#include "platform/di/lifecycle_hooks.h"
#include "services/analytics/analytics_service_interface.h"

namespace Services::Analytics {

// Starts the four analytics backends (Siphon, Amplitude, AppsFlyer, Firebase, in this order)
// and the hub's session, then the wait for the install attribution (8 seconds), and delivers
// the events held until then. Its late-dispose ends the hub's and the collector's run.
class AnalyticsService final : public IAnalyticsService, public Kiln::ILateDisposable {
 public:
  static constexpr float kAttributionTimeoutSeconds = 8.0f;

  explicit AnalyticsService(std::shared_ptr<Configs::AnalyticsConfig> config);

  // An error in the start fails the task; the service then stays not started and keeps holding
  // events, and a later call goes on from the step that failed. A held event whose delivery
  // fails does not stop the others; the first such error fails the task once all have gone.
  Kiln::Task<void> Bootstrap() override;
  void TrackEvent(std::string category, std::string action, Corvel::Analytics::ValueMapRef parameters,
                  Corvel::Analytics::ConstValueMapRef options) override;
  void LateDispose() override;

  bool IsInitialized() const { return _isInitialized; }
  size_t HeldEvents() const { return _deferredEventsPull.size(); }
  // The wait for the attribution, started by Bootstrap; cancelled when the service goes.
  const Kiln::Task<void>& AttributionFill() const { return _attributionFill; }

 private:
  struct PendingCall {
    std::string category;
    std::string action;
    Corvel::Analytics::ValueMapRef parameters;
    Corvel::Analytics::ConstValueMapRef options;
  };

  std::shared_ptr<Configs::AnalyticsConfig> _config;
  Configs::AnalyticsKeys _keys;
  std::vector<PendingCall> _deferredEventsPull;
  bool _isInitialized = false;
  // How many of the four modules, in their order, have been started.
  size_t _startedModules = 0;
  std::shared_ptr<Corvel::Analytics::SiphonModule::SiphonAnalyticsModule> _siphon;
  std::shared_ptr<Corvel::Analytics::AmplitudeModule::AmplitudeAnalyticsModule> _amplitude;
  std::shared_ptr<Corvel::Analytics::AppsFlyerModule::AppsFlyerAnalyticsModule> _appsFlyer;
  std::shared_ptr<Corvel::Analytics::FirebaseModule::FirebaseAnalyticsModule> _firebase;
  Kiln::Task<void> _attributionFill;
};

}  // namespace Services::Analytics
