/*
 * Settles the install attribution from the SDK's answer or, on failure, from the text cached by an
 * earlier success. Both outcomes end by raising a flag in a shared state block, and waiting
 * coroutines poll that flag rather than being woken. App-open callbacks take the same two paths as
 * conversion callbacks, so a later successful answer replaces the attribution and its cache.
 */
#include "analytics/apps_flyer_module/apps_flyer_attribution_handler.h"

#include <stdexcept>

#include "platform/async/awaitables.h"
#include "platform/json/json_nesting.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"
#include "platform/vendor/apps_flyer/apps_flyer.h"

namespace Corvel::Analytics::AppsFlyerModule {
namespace {

Kiln::PreferenceStore& Prefs() { return Kiln::Engine::Current().Prefs(); }

double RunningTime() { return Kiln::Engine::Current().Loop().Time().realtime; }

}  // namespace

AppsFlyerAttributionHandler::AppsFlyerAttributionHandler() : _state(std::make_shared<State>()) {}

// A copy gets its own state block, starting from the source's current values, so answers reaching
// one handler do not show in the other.
AppsFlyerAttributionHandler::AppsFlyerAttributionHandler(const AppsFlyerAttributionHandler& other)
    : ComponentOf(other), IAppsFlyerConversionData(other), _state(std::make_shared<State>(*other._state)) {}

void AppsFlyerAttributionHandler::Awake() {
  // Climbs to the topmost ancestor, so the request covers the root of the hierarchy and not just
  // the handler's own object.
  Kiln::GameObject* root = &Owner();
  while (root->Parent()) root = root->Parent();
  Kiln::GameObject::DontDestroyOnLoad(*root);
}

Kiln::Task<ValueMap> AppsFlyerAttributionHandler::GetAttribution(float timeout) { return Poll(_state, timeout); }

Kiln::Task<ValueMap> AppsFlyerAttributionHandler::Poll(std::shared_ptr<const State> state, float timeout) {
  const double start = RunningTime();
  double elapsed = 0.0;
  // The elapsed time is taken before each sleep, so it lags one poll behind: a time-out of 0.25 s
  // ends near 0.4 s, when the last reading was 0.3. A negative time-out returns at once.
  while (!state->fetched && timeout >= elapsed) {
    elapsed = RunningTime() - start;
    co_await Kiln::DelayMs(kPollMs);
  }
  co_return state->attribution;
}

void AppsFlyerAttributionHandler::OnAttributionSuccess(const std::string& conversionData) {
  ValueMap attribution;
  try {
    attribution = Kiln::AppsFlyer::AppsFlyer::CallbackStringToDictionary(conversionData);
  } catch (const std::invalid_argument& e) {
    OnAttributionError(e.what());
    return;
  }
  _state->attribution = std::move(attribution);
  Prefs().SetString(kAttributionCache, Value(_state->attribution).dump());
  // Raised after the attribution is in place, because waiters return the map as soon as they see
  // the flag.
  _state->fetched = true;
}

ValueMap AppsFlyerAttributionHandler::ReadCache(const std::string& text) {
  Value cached;
  try {
    cached = Kiln::ParseNestingBounded<Value>(text);
  } catch (const Value::exception&) {
    throw std::invalid_argument("is not a JSON object");
  } catch (const Kiln::JsonNestingError& error) {
    throw std::invalid_argument(std::string("holds ") + error.what());
  }
  // Text such as [1, 2] parses but is no map; get_ref would then throw a JSON type error, which
  // OnAttributionError does not catch.
  if (!cached.is_object()) throw std::invalid_argument("is not a JSON object");
  return std::move(cached.get_ref<ValueMap&>());
}

void AppsFlyerAttributionHandler::OnAttributionError(const std::string& error) {
  Kiln::Log::Warning("Attribution not fetched: " + error);
  if (Prefs().HasKey(kAttributionCache)) {
    try {
      _state->attribution = ReadCache(Prefs().GetString(kAttributionCache));
    } catch (const std::invalid_argument& problem) {
      Kiln::Log::Warning(std::string("Attribution cache \"") + kAttributionCache + "\" " + problem.what() +
                         "; treated as no cache");
    }
  }
  // Raised with or without a usable cache, so waits end early on failure too. Without one the
  // attribution keeps its previous value, at first the NotFetchedByTimeout status.
  _state->fetched = true;
}

}  // namespace Corvel::Analytics::AppsFlyerModule
