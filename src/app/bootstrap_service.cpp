/*
 * Runs the start-up sequence as one coroutine, launched by Initialize and left to finish over
 * later frames. The frame rate, session and settings steps complete in place; app state, Firebase,
 * Kestrel and analytics are awaited one after another. An exception from any step leaves Bootstrap
 * before the signal at its end, so listeners can take the signal to mean that each step returned.
 */
#include "app/bootstrap_service.h"

#include <vector>

#include "app/app_bootstrapped_signal.h"
#include "platform/async/awaitables.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/vendor/firebase/firebase_app.h"

namespace App {

using Kiln::Task;

BootstrapService::BootstrapService(std::shared_ptr<Services::AppSession::IAppSessionService> appSessionService,
                                   std::shared_ptr<Services::AppState::IAppStateService> appStateService,
                                   std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> remoteConfigService,
                                   std::shared_ptr<Services::Ads::IAdsService> adsService,
                                   std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService,
                                   std::shared_ptr<Services::Settings::ISettingsService> settingsService,
                                   std::shared_ptr<Services::Offers::IOffersService> offersService,
                                   std::shared_ptr<Kiln::SignalBus> signalBus,
                                   std::shared_ptr<Configs::AnalyticsConfig> analyticsConfig,
                                   std::shared_ptr<IKestrelBootstrap> kestrel,
                                   std::shared_ptr<IAppsFlyerIdSource> appsFlyer)
    : _appSessionService(std::move(appSessionService)),
      _appStateService(std::move(appStateService)),
      _remoteConfigService(std::move(remoteConfigService)),
      _adsService(std::move(adsService)),
      _analyticsService(std::move(analyticsService)),
      _settingsService(std::move(settingsService)),
      _offersService(std::move(offersService)),
      _signalBus(std::move(signalBus)),
      _analyticsKeys(analyticsConfig->AndroidAnalyticsKeys()),
      _kestrel(std::move(kestrel)),
      _appsFlyer(std::move(appsFlyer)) {}

// Nobody awaits the task, so a caller learns of the end only through the signal.
void BootstrapService::Initialize() { Bootstrap().Forget(); }

// Members are used after each co_await, so this object has to outlive the sequence.
Task<void> BootstrapService::Bootstrap() {
  SetProjectSettings();
  _appSessionService->Bootstrap();
  _settingsService->Bootstrap();
  co_await _appStateService->Bootstrap();
  co_await BootstrapFirebase();
  co_await BootstrapKestrel();
  // WhenAll takes a list, here of one task; the signal waits for whatever is in it.
  std::vector<Task<void>> tasks;
  tasks.push_back(_analyticsService->Bootstrap());
  co_await Kiln::WhenAll(std::move(tasks));
  _signalBus->Fire(AppBootstrappedSignal{});
}

void BootstrapService::SetProjectSettings() {
  Kiln::Engine::Current().Loop().SetTargetFrameRate(kTargetFrameRate);
}

Task<void> BootstrapService::BootstrapFirebase() {
  using Kiln::Firebase::DependencyStatus;
  using Kiln::Firebase::FirebaseApp;
  DependencyStatus status = co_await FirebaseApp::CheckAndFixDependenciesAsync();
  // A status other than Available is logged and does not end the sequence: Create below runs in
  // both cases.
  if (status != DependencyStatus::Available) {
    Kiln::Log::Error("Could not resolve all Firebase dependencies: " +
                           Kiln::Firebase::DependencyStatusName(status));
  } else {
    Kiln::Log::Info("Firebase deps checked and fixed");
  }
  FirebaseApp::Create();
}

Task<void> BootstrapService::BootstrapKestrel() {
  // The getter captures its own shared pointer instead of `this`, so it keeps the source alive and
  // does not depend on this service's lifetime. It asks for the identifier at each call, not now.
  std::shared_ptr<IAppsFlyerIdSource> appsFlyer = _appsFlyer;
  // Set before Initialize so that the getter is already in place while the SDK starts.
  _kestrel->SetAppsFlyerIdGetter([appsFlyer] { return appsFlyer->GetAppsFlyerId(); });
  co_await _kestrel->Initialize(_analyticsKeys.kestrelApiKey);
}

}  // namespace App
