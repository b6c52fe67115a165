#pragma once

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "platform/core/notifier.h"
#include "platform/render/color.h"
#include "platform/scene/lifetime_token.h"
#include "platform/vendor/ads/max_sdk_settings.h"

namespace Kiln {
class GameObject;
class Text;
}  // namespace Kiln

namespace Kiln::Max {

enum class AdFormat { Interstitial, Rewarded, Banner };
// Where an ad unit stands: as the mediation debugger lists it.
enum class AdState { Idle, Loading, Ready, Failed, Showing };
enum class BannerPosition { BottomCenter, TopCenter };

const char* AdFormatName(AdFormat format);
const char* AdStateName(AdState state);

// The callbacks of one full-screen format, each with the ad-unit identifier.
struct AdEvents {
  Notifier<std::string> OnAdLoadedEvent;
  Notifier<std::string, int> OnAdLoadFailedEvent;
  Notifier<std::string> OnAdDisplayedEvent;
  Notifier<std::string, int> OnAdDisplayFailedEvent;
  Notifier<std::string> OnAdClickedEvent;
  Notifier<std::string> OnAdHiddenEvent;
};

// Stand-in for the ad-mediation SDK: a test ad network inside the game. Loads answer after the
// settings' latency, filled or failed with the settings' codes. A shown interstitial or rewarded
// ad is a full-screen overlay with a countdown, a "Learn more" button (a click) and a close
// button; a rewarded ad grants its reward when its countdown ends, and closing it earlier grants
// nothing. The banner is a strip at the bottom centre of the screen on its background colour. The
// mediation debugger is an overlay listing the ad units and their states. The overlays are built
// with the engine's interface toolkit on a canvas of the persistent scene, above everything, so
// they answer to taps (scripted ones too) like the rest of the game.
//
// Every callback arrives on the main thread, from the frame loop or inside a tap; none is called
// from inside the call that caused it. Destroying the SDK removes its overlays and drops the
// answers still to come.
class MaxSdk {
 public:
  static constexpr const char* kOverlayName = "MaxSdkOverlay";
  static constexpr int kOverlaySortingOrder = 30000;

  explicit MaxSdk(MaxSdkSettings settings = {});
  ~MaxSdk();
  MaxSdk(const MaxSdk&) = delete;
  MaxSdk& operator=(const MaxSdk&) = delete;

  MaxSdkSettings& Settings() { return _settings; }

  void SetSdkKey(std::string key) { _sdkKey = std::move(key); }
  const std::string& SdkKey() const { return _sdkKey; }
  // Starts the SDK; OnSdkInitializedEvent follows after the load latency (once).
  void InitializeSdk();
  bool IsInitialized() const { return _initialized; }
  Notifier<> OnSdkInitializedEvent;

  AdEvents Interstitial;
  AdEvents Rewarded;
  Notifier<std::string, MaxReward> OnAdReceivedRewardEvent;

  // A load while the unit is loading, ready or showing changes nothing.
  void LoadInterstitial(const std::string& adUnitId) { Load(AdFormat::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const { return IsReady(AdFormat::Interstitial, adUnitId); }
  void ShowInterstitial(const std::string& adUnitId) { Show(AdFormat::Interstitial, adUnitId); }
  void LoadRewardedAd(const std::string& adUnitId) { Load(AdFormat::Rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const { return IsReady(AdFormat::Rewarded, adUnitId); }
  void ShowRewardedAd(const std::string& adUnitId) { Show(AdFormat::Rewarded, adUnitId); }

  // The banner is made hidden, on a transparent background.
  void CreateBanner(const std::string& adUnitId, BannerPosition position);
  void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
  // A unit without a created banner shows nothing (a warning says so).
  void ShowBanner(const std::string& adUnitId);
  void HideBanner(const std::string& adUnitId);

  bool HasUserConsent() const { return _settings.hasUserConsent; }
  // Opens the debugger overlay (again on top when it is open already).
  void ShowMediationDebugger();

  // Unknown units are Idle.
  AdState StateOf(const std::string& adUnitId) const;

 private:
  struct Unit {
    AdFormat format = AdFormat::Interstitial;
    AdState state = AdState::Idle;
    int errorCode = 0;
    // Banners: the strip, kept while the SDK lives (hidden when not shown).
    GameObject* banner = nullptr;
    std::weak_ptr<const void> bannerAlive;
  };

  AdEvents& EventsOf(AdFormat format) { return format == AdFormat::Rewarded ? Rewarded : Interstitial; }
  Unit& UnitOf(AdFormat format, const std::string& adUnitId);
  bool IsReady(AdFormat format, const std::string& adUnitId) const;
  void Load(AdFormat format, const std::string& adUnitId);
  void FinishLoad(AdFormat format, std::string adUnitId);
  bool Fills();
  int NextFailureCode();
  void Show(AdFormat format, const std::string& adUnitId);
  void CloseFullScreenAd(AdFormat format, std::string adUnitId);
  void SetState(Unit& unit, AdState state, int errorCode = 0);
  // Runs `action` after `seconds` of real time (the next frame at the earliest), unless this SDK
  // is gone by then.
  void After(double seconds, std::function<void()> action);
  // `action` as a listener of the overlay: it does nothing once this SDK is gone.
  std::function<void()> Guarded(std::function<void()> action);
  GameObject& OverlayCanvas();
  void RefreshDebugger();
  // Not deleted and not being destroyed.
  static bool IsAlive(const GameObject* object, const std::weak_ptr<const void>& alive);
  static void DestroyIfAlive(GameObject* object, const std::weak_ptr<const void>& alive);

  MaxSdkSettings _settings;
  std::string _sdkKey;
  bool _initializing = false;
  bool _initialized = false;
  std::map<std::string, Unit> _units;
  std::mt19937_64 _random;
  size_t _failureIndex = 0;

  GameObject* _canvas = nullptr;
  std::weak_ptr<const void> _canvasAlive;
  GameObject* _fullScreenAd = nullptr;
  std::weak_ptr<const void> _fullScreenAdAlive;
  GameObject* _debugger = nullptr;
  std::weak_ptr<const void> _debuggerAlive;
  LifetimeToken _alive;
};

}  // namespace Kiln::Max
