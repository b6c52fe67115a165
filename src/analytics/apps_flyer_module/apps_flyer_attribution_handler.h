#pragma once

#include <memory>
#include <string>

#include "analytics/analytics_value.h"
#include "platform/async/task.h"
#include "platform/scene/component.h"
#include "platform/vendor/apps_flyer/apps_flyer_conversion_data.h"

namespace Corvel::Analytics::AppsFlyerModule {

// Receives the install attribution from the AppsFlyer SDK on the object "AppsFlyerObject", which
// it keeps across scene changes, caches it in the preference store, and hands it out once it has
// come or a time-out has passed.
class AppsFlyerAttributionHandler final : public Kiln::ComponentOf<AppsFlyerAttributionHandler>,
                                          public Kiln::AppsFlyer::IAppsFlyerConversionData {
 public:
  static constexpr const char* kAttributionCache = "AF_ATTRIBUTION_CACHE";
  static constexpr const char* kNotFetchedStatus = "NotFetchedByTimeout";
  static constexpr double kPollMs = 100.0;

  AppsFlyerAttributionHandler();
  AppsFlyerAttributionHandler(const AppsFlyerAttributionHandler& other);

  // Keeps its object across scene changes.
  void Awake() override;

  // The attribution once the SDK has answered, or as it stands after `timeout` seconds of the
  // engine's running time, polled every 100 ms. Without an answer it is {"af_status":
  // "NotFetchedByTimeout"}. The wait outlives the handler safely.
  Kiln::Task<ValueMap> GetAttribution(float timeout);
  // Keeps the conversion data and caches it as JSON text under "AF_ATTRIBUTION_CACHE". A text
  // that is not a JSON object counts as an error.
  void OnAttributionSuccess(const std::string& conversionData);
  // Warns "Attribution not fetched: <error>" and falls back to the cache, if any; a cache that
  // is not a JSON object is treated as none, with a warning naming its key.
  void OnAttributionError(const std::string& error);

  // The attribution cached as `text`. Throws std::invalid_argument saying what is wrong ("is not
  // a JSON object", or nested too deep to be handed on) otherwise.
  static ValueMap ReadCache(const std::string& text);

  bool Fetched() const { return _state->fetched; }
  const ValueMap& Attribution() const { return _state->attribution; }

  void OnConversionDataSuccess(const std::string& conversionData) override { OnAttributionSuccess(conversionData); }
  void OnConversionDataFail(const std::string& error) override { OnAttributionError(error); }
  void OnAppOpenAttribution(const std::string& attributionData) override { OnAttributionSuccess(attributionData); }
  void OnAppOpenAttributionFailure(const std::string& error) override { OnAttributionError(error); }

 private:
  struct State {
    bool fetched = false;
    ValueMap attribution{{"af_status", kNotFetchedStatus}};
  };
  static Kiln::Task<ValueMap> Poll(std::shared_ptr<const State> state, float timeout);

  // Shared with the waits begun by GetAttribution, which may outlive the handler.
  std::shared_ptr<State> _state;
};

}  // namespace Corvel::Analytics::AppsFlyerModule
