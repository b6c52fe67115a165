/*
 * Waits for the signal that the bootstrap is done, then starts three services in order within one
 * coroutine, awaiting the first two. The outcome is a single flag that others can poll, set only
 * when all three calls went through.
 */
#include "app/late_services_starter.h"

#include "platform/core/log.h"

namespace App {

LateServicesStarter::LateServicesStarter(std::shared_ptr<Kiln::SignalBus> signalBus,
                                         std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> remoteConfig,
                                         std::shared_ptr<Services::Ads::IAdsService> ads,
                                         std::shared_ptr<Services::Offers::IOffersService> offers)
    : _remoteConfig(std::move(remoteConfig)), _ads(std::move(ads)), _offers(std::move(offers)) {
  _subscription = signalBus->Subscribe<AppBootstrappedSignal>([this](const AppBootstrappedSignal&) {
    // The chain is held here, not forgotten: it ends with this object.
    _chain = StartAll();
  });
}

void LateServicesStarter::LateDispose() {
  _subscription.Reset();
  _chain = {};
}

Kiln::Task<void> LateServicesStarter::StartAll() {
  try {
    co_await _remoteConfig->Bootstrap();
    co_await _ads->Bootstrap();
    _offers->Bootstrap();
  } catch (...) {
    // Nothing awaits this task, so the error is logged here; returning keeps _started false even
    // if an earlier service did start.
    Kiln::Log::Unhandled(std::current_exception());
    co_return;
  }
  _started = true;
  Kiln::Log::Info("Remote configuration, advertising and offers started");
}

}  // namespace App
