/*
 * Starts four analytics modules behind one hub and forwards events to it. Events tracked before
 * Bootstrap has finished starting them are queued, then replayed in their order of arrival.
 */
#include "services/analytics/analytics_service.h"

#include <exception>
#include <functional>
#include <iterator>

#include "analytics/analytics.h"
#include "analytics/utils/storage.h"
#include "platform/engine/engine.h"

namespace Services::Analytics {

using Corvel::Analytics::Analytics;

AnalyticsService::AnalyticsService(std::shared_ptr<Configs::AnalyticsConfig> config) : _config(std::move(config)) {}

Kiln::Task<void> AnalyticsService::Bootstrap() {
  Corvel::Analytics::Utils::Storage::SetPreferenceStore(&Kiln::Engine::Current().Prefs());
  _keys = _config->AndroidAnalyticsKeys();
  if (!_siphon) {
    _siphon = std::make_shared<Corvel::Analytics::SiphonModule::SiphonAnalyticsModule>();
    _amplitude = std::make_shared<Corvel::Analytics::AmplitudeModule::AmplitudeAnalyticsModule>();
    _appsFlyer = std::make_shared<Corvel::Analytics::AppsFlyerModule::AppsFlyerAnalyticsModule>();
    _firebase = std::make_shared<Corvel::Analytics::FirebaseModule::FirebaseAnalyticsModule>();
  }
  // A start that failed goes on, when called again, from the module it stopped at: the modules
  // started before are registered with the hub already and would hear every event twice.
  const std::function<void()> starts[] = {
      [this] { _siphon->Initialize(); },
      [this] { _amplitude->Initialize(_keys.amplitudeApiKey); },
      [this] { _appsFlyer->Initialize(_keys.appsFlyerAppId, _keys.appsFlyerDevKey); },
      [this] { _firebase->Initialize(); },
  };
  // The index moves on only after a start returns. If the third start throws, it stays at 2 and
  // the next Bootstrap resumes with AppsFlyer.
  for (; _startedModules < std::size(starts); ++_startedModules) starts[_startedModules]();
  Analytics::Initialize();
  // Bootstrap does not wait for the attribution; the task is only stored.
  _attributionFill = _appsFlyer->FillAttribution(kAttributionTimeoutSeconds);
  std::vector<PendingCall> pending = std::move(_deferredEventsPull);
  _deferredEventsPull.clear();
  // Set before the replay, because TrackEvent would otherwise put each call back into the queue.
  _isInitialized = true;
  std::exception_ptr firstError;
  for (PendingCall& call : pending) {
    try {
      TrackEvent(std::move(call.category), std::move(call.action), std::move(call.parameters),
                 std::move(call.options));
    } catch (...) {
      // One failing event does not stop the rest. The first error is rethrown after the loop, when
      // the service already counts as initialized.
      if (!firstError) firstError = std::current_exception();
    }
  }
  if (firstError) std::rethrow_exception(firstError);
  co_return;
}

void AnalyticsService::TrackEvent(std::string category, std::string action, Corvel::Analytics::ValueMapRef parameters,
                                  Corvel::Analytics::ConstValueMapRef options) {
  if (_isInitialized) {
    Analytics::TrackEvent(category, action, std::move(parameters), options);
  } else {
    _deferredEventsPull.push_back({std::move(category), std::move(action), std::move(parameters), std::move(options)});
  }
}

void AnalyticsService::LateDispose() {
  // The modules are created together in Bootstrap, so an empty _siphon means there is nothing to
  // shut down. After a Bootstrap that failed in a module start, the shutdown still runs.
  if (!_siphon) return;
  Analytics::Shutdown();
  Corvel::Analytics::Utils::Storage::SetPreferenceStore(nullptr);
  _siphon->Shutdown();
}

}  // namespace Services::Analytics
