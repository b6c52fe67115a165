#pragma once

#include <memory>

#include "app/app_bootstrapped_signal.h"
#include "platform/async/task.h"
#include "platform/core/subscription.h"
#include "platform/di/lifecycle_hooks.h"
#include "platform/di/signal_bus.h"
#include "services/ads/ads_service_interface.h"
#include "services/offers/offers_service_interface.h"
#include "services/remote_config/remote_config_service_interface.h"

namespace App {

// Starts the services the bootstrap sequence holds but does not start, once it is done and
// without holding up the level grid: remote configuration first, advertising once its values are
// there, offers after that. A start that fails ends the chain and reaches the log of unhandled
// errors; the game goes on without those services.
class LateServicesStarter final : public Kiln::ILateDisposable {
 public:
  LateServicesStarter(std::shared_ptr<Kiln::SignalBus> signalBus,
                      std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> remoteConfig,
                      std::shared_ptr<Services::Ads::IAdsService> ads,
                      std::shared_ptr<Services::Offers::IOffersService> offers);

  // Whether the three have started (the chain ran to its end).
  bool HasStarted() const { return _started; }
  // Stops listening for the signal and cancels a chain still under way.
  void LateDispose() override;

 private:
  Kiln::Task<void> StartAll();

  std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> _remoteConfig;
  std::shared_ptr<Services::Ads::IAdsService> _ads;
  std::shared_ptr<Services::Offers::IOffersService> _offers;
  Kiln::Subscription _subscription;
  Kiln::Task<void> _chain;
  bool _started = false;
};

}  // namespace App
