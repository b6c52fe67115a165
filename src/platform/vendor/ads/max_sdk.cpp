/*
 * Simulates an ad network as a small state machine per ad unit, drawn with overlays. A load moves
 * a unit to Loading and a delayed answer makes it Ready or Failed; showing a ready full-screen ad
 * makes it Showing, and closing it returns it to Idle for the next load. Banners skip loading and
 * alternate between Ready (hidden) and Showing. State changes go through SetState, which also
 * refreshes an open debugger panel. Overlay objects belong to the scene, so their pointers are
 * paired with lifetime watches that tell whether they may still be used.
 */
#include "platform/vendor/ads/max_sdk.h"

#include <vector>

#include "platform/async/awaitables.h"
#include "platform/core/log.h"
#include "platform/render/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/vendor/ads/max_sdk_overlay.h"

namespace Kiln::Max {
namespace {

// Expires when `element` (an overlay element) is deleted.
std::weak_ptr<const void> Watch(const GameObject& element) {
  // The component is dereferenced unchecked, so an overlay root passed here must have a
  // RectTransform.
  return element.GetComponent<RectTransform>()->Lifetime().Watch();
}

// The parameters are taken by value because they must live in the coroutine's frame across the
// wait; references could dangle by the time it resumes.
Task<void> RunLater(std::weak_ptr<const void> alive, double seconds, std::function<void()> action) {
  co_await DelayMs(seconds * 1000.0);
  if (!alive.expired()) action();
}

}  // namespace

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::Banner: return "Banner";
  }
  return "Unknown";
}

const char* AdStateName(AdState state) {
  switch (state) {
    case AdState::Idle: return "Idle";
    case AdState::Loading: return "Loading";
    case AdState::Ready: return "Ready";
    case AdState::Failed: return "Failed";
    case AdState::Showing: return "Showing";
  }
  return "Unknown";
}

// The seed is read from the member, which is declared before the generator and so is already set.
// Changing the seed in the settings later does not restart the draws.
MaxSdk::MaxSdk(MaxSdkSettings settings) : _settings(std::move(settings)), _random(_settings.seed) {}

MaxSdk::~MaxSdk() {
  // The canvas holds every overlay; when the scenes went first it is gone already.
  DestroyIfAlive(_canvas, _canvasAlive);
  Screen::SetBottomInset(0.0f);
}

bool MaxSdk::IsAlive(const GameObject* object, const std::weak_ptr<const void>& alive) {
  // The watch is tested first because the pointer may be dereferenced only while it holds. A
  // pointer that was never set has an empty watch, which counts as expired, so null is covered
  // too.
  return !alive.expired() && !object->IsDestroyed();
}

void MaxSdk::DestroyIfAlive(GameObject* object, const std::weak_ptr<const void>& alive) {
  if (IsAlive(object, alive)) GameObject::Destroy(*object);
}

void MaxSdk::After(double seconds, std::function<void()> action) {
  RunLater(_alive.Watch(), seconds, std::move(action)).Forget();
}

std::function<void()> MaxSdk::Guarded(std::function<void()> action) {
  return [alive = _alive.Watch(), action = std::move(action)] {
    if (!alive.expired()) action();
  };
}

void MaxSdk::InitializeSdk() {
  if (_initializing || _initialized) return;
  _initializing = true;
  Log::Info("MAX test network: initializing with SDK key \"" + _sdkKey + "\"");
  After(_settings.loadLatencySeconds, [this] {
    _initializing = false;
    _initialized = true;
    RefreshDebugger();
    OnSdkInitializedEvent.Notify();
  });
}

MaxSdk::Unit& MaxSdk::UnitOf(AdFormat format, const std::string& adUnitId) {
  // An existing unit keeps the format it was first used with; IsReady compares formats, so an
  // identifier loaded as an interstitial is not ready as a rewarded ad. Map references survive
  // later insertions, so callers may hold the result.
  auto [it, added] = _units.try_emplace(adUnitId);
  if (added) it->second.format = format;
  return it->second;
}

AdState MaxSdk::StateOf(const std::string& adUnitId) const {
  auto it = _units.find(adUnitId);
  return it == _units.end() ? AdState::Idle : it->second.state;
}

bool MaxSdk::IsReady(AdFormat format, const std::string& adUnitId) const {
  auto it = _units.find(adUnitId);
  return it != _units.end() && it->second.format == format && it->second.state == AdState::Ready;
}

// Callers that pass no code reset it to 0, so leaving Failed also clears the old error.
void MaxSdk::SetState(Unit& unit, AdState state, int errorCode) {
  unit.state = state;
  unit.errorCode = errorCode;
  RefreshDebugger();
}

void MaxSdk::Load(AdFormat format, const std::string& adUnitId) {
  Unit& unit = UnitOf(format, adUnitId);
  if (unit.state == AdState::Loading || unit.state == AdState::Ready || unit.state == AdState::Showing) return;
  SetState(unit, AdState::Loading);
  // Before initialization the answer is not held back by the latency; FinishLoad then decides by
  // whether the SDK is initialized at that moment.
  After(_initialized ? _settings.loadLatencySeconds : 0.0, [this, format, adUnitId] { FinishLoad(format, adUnitId); });
}

bool MaxSdk::Fills() {
  // The two limits return without a draw, so they do not advance the random sequence. With a rate
  // of 0.25, a draw of 0.1 fills and one of 0.6 does not.
  if (_settings.fillRate >= 1.0f) return true;
  if (_settings.fillRate <= 0.0f) return false;
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(_random) < _settings.fillRate;
}

int MaxSdk::NextFailureCode() {
  if (_settings.failureCodes.empty()) return kNoFillErrorCode;
  // Cycles through the list: with codes 204 and 3, successive failures report 204, 3, 204. An
  // empty list falls back above without advancing the index.
  return _settings.failureCodes[_failureIndex++ % _settings.failureCodes.size()];
}

void MaxSdk::FinishLoad(AdFormat format, std::string adUnitId) {
  // Load has created the unit before scheduling this, and units are not erased, so the lookup
  // succeeds.
  Unit& unit = _units.at(adUnitId);
  // Initialization is tested first, so a load that fails for that reason uses up neither a random
  // draw nor a failure code. Here 0 means the load was filled.
  const int code = !_initialized ? kSdkNotInitializedErrorCode : Fills() ? 0 : NextFailureCode();
  if (code == 0) {
    // The state changes before the notification, so a listener can show the ad, or after a failure
    // load again, straight from its callback.
    SetState(unit, AdState::Ready);
    EventsOf(format).OnAdLoadedEvent.Notify(adUnitId);
  } else {
    SetState(unit, AdState::Failed, code);
    EventsOf(format).OnAdLoadFailedEvent.Notify(adUnitId, code);
  }
}

void MaxSdk::Show(AdFormat format, const std::string& adUnitId) {
  int failure = 0;
  // The order of the tests decides what happens to the ad: one blocked by another full-screen ad
  // stays Ready and can be shown later, while a configured display failure spends it.
  if (!IsReady(format, adUnitId)) {
    failure = kAdNotReadyErrorCode;
  } else if (IsAlive(_fullScreenAd, _fullScreenAdAlive)) {
    failure = kFullScreenAdAlreadyShowingErrorCode;
  } else if (_settings.displayFailureCode) {
    failure = *_settings.displayFailureCode;
    SetState(_units.at(adUnitId), AdState::Idle);  // the ad is used up
  }
  if (failure != 0) {
    After(0.0, [this, format, adUnitId, failure] { EventsOf(format).OnAdDisplayFailedEvent.Notify(adUnitId, failure); });
    return;
  }
  SetState(_units.at(adUnitId), AdState::Showing);
  Overlay::FullScreenAdActions actions;
  // The overlay's objects hold these closures and may outlast this SDK, hence the guard around
  // each one.
  actions.onClick = Guarded([this, format, adUnitId] { EventsOf(format).OnAdClickedEvent.Notify(adUnitId); });
  actions.onClose = Guarded([this, format, adUnitId] { CloseFullScreenAd(format, adUnitId); });
  if (format == AdFormat::Rewarded) {
    // The granted reward is read from the settings when the countdown ends, while the text in the
    // overlay is made when the ad is shown.
    actions.onCountdownEnded = Guarded([this, adUnitId] { OnAdReceivedRewardEvent.Notify(adUnitId, _settings.reward); });
  }
  const double seconds = format == AdFormat::Rewarded ? _settings.rewardedSeconds : _settings.interstitialSeconds;
  _fullScreenAd = &Overlay::BuildFullScreenAd(OverlayCanvas().GetTransform(), format, adUnitId, seconds,
                                              _settings.reward, std::move(actions));
  _fullScreenAdAlive = Watch(*_fullScreenAd);
  EventsOf(format).OnAdDisplayedEvent.Notify(adUnitId);
}

void MaxSdk::CloseFullScreenAd(AdFormat format, std::string adUnitId) {
  // A second tap on the close button finds the ad already being destroyed and stops here, so the
  // hidden event is sent once per ad.
  if (!IsAlive(_fullScreenAd, _fullScreenAdAlive)) return;
  GameObject::Destroy(*_fullScreenAd);
  SetState(_units.at(adUnitId), AdState::Idle);
  EventsOf(format).OnAdHiddenEvent.Notify(adUnitId);
}

void MaxSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  Unit& unit = UnitOf(AdFormat::Banner, adUnitId);
  // Creating a banner again for the same unit replaces its strip, so two never overlap.
  DestroyIfAlive(unit.banner, unit.bannerAlive);
  unit.banner = &Overlay::BuildBanner(OverlayCanvas().GetTransform(), adUnitId, position);
  unit.bannerAlive = Watch(*unit.banner);
  SetState(unit, AdState::Ready);
}

void MaxSdk::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
  auto it = _units.find(adUnitId);
  if (it == _units.end() || !IsAlive(it->second.banner, it->second.bannerAlive)) return;
  Overlay::SetBannerBackground(*it->second.banner, color);
}

void MaxSdk::ShowBanner(const std::string& adUnitId) {
  auto it = _units.find(adUnitId);
  if (it == _units.end() || !IsAlive(it->second.banner, it->second.bannerAlive)) {
    Log::Warning("MAX test network: no banner was created for ad unit \"" + adUnitId + "\"");
    return;
  }
  it->second.banner->SetActive(true);
  // A banner along the bottom covers the world's view there.
  const auto* rect = it->second.banner->GetComponent<RectTransform>();
  // BuildBanner gives a bottom strip a pivot of 0 and a top strip 1, so only the bottom one
  // reserves space, equal to its height of 110.
  if (rect->pivot.y == 0.0f) Screen::SetBottomInset(rect->sizeDelta.y);
  SetState(it->second, AdState::Showing);
}

void MaxSdk::HideBanner(const std::string& adUnitId) {
  auto it = _units.find(adUnitId);
  if (it == _units.end() || !IsAlive(it->second.banner, it->second.bannerAlive)) return;
  it->second.banner->SetActive(false);
  Screen::SetBottomInset(0.0f);
  SetState(it->second, AdState::Ready);
}

void MaxSdk::ShowMediationDebugger() {
  DestroyIfAlive(_debugger, _debuggerAlive);
  _debugger = &Overlay::BuildDebugger(OverlayCanvas().GetTransform(), Guarded([this] {
    DestroyIfAlive(_debugger, _debuggerAlive);
  }));
  _debuggerAlive = Watch(*_debugger);
  // The new panel has no lines yet; later state changes refill it through the same call.
  RefreshDebugger();
}

void MaxSdk::RefreshDebugger() {
  // Called on each state change, so a closed panel must be a cheap no-op. Units are not removed,
  // so the list never shrinks while a panel is open; a failed one reads like "Rewarded id: Failed
  // (204)".
  if (!IsAlive(_debugger, _debuggerAlive)) return;
  std::vector<std::string> lines{"SDK key: " + _sdkKey,
                                 std::string("Initialized: ") + (_initialized ? "yes" : "no"),
                                 std::string("User consent: ") + (_settings.hasUserConsent ? "yes" : "no")};
  for (const auto& [id, unit] : _units) {
    std::string state = AdStateName(unit.state);
    if (unit.state == AdState::Failed) state += " (" + std::to_string(unit.errorCode) + ")";
    lines.push_back(std::string(AdFormatName(unit.format)) + " " + id + ": " + state);
  }
  Overlay::FillDebugger(*_debugger, lines);
}

GameObject& MaxSdk::OverlayCanvas() {
  // Built on first use, and again if the scene has since deleted the previous canvas.
  if (!IsAlive(_canvas, _canvasAlive)) {
    _canvas = &Overlay::BuildCanvas(SceneManager::Current().PersistentScene());
    _canvasAlive = Watch(*_canvas);
  }
  return *_canvas;
}

}  // namespace Kiln::Max
