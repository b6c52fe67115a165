#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/contracts/kestrel_bootstrap.h"
#include "platform/core/subscription.h"
#include "platform/di/lifecycle_hooks.h"
#include "sdk/core/kestrel_environment.h"

namespace App {

// The SDK core behind the bootstrap sequence's port. Made, it gives the SDK the engine's
// preference store, HTTP client and device facts with the SDK's settings; the SDK's pending
// writes are flushed when the application pauses or quits, and the quit's drain waits for the
// collector's upload and Prism's report in flight; late-dispose ends the SDK's run.
class KestrelBootstrap final : public IKestrelBootstrap, public Kiln::ILateDisposable {
 public:
  explicit KestrelBootstrap(std::shared_ptr<KestrelSdk::Core::SdkSettings> settings);

  void SetAppsFlyerIdGetter(std::function<std::string()> getter) override;
  Kiln::Task<void> Initialize(std::string token) override;
  void LateDispose() override;

 private:
  Kiln::Subscription _quit;
  Kiln::Subscription _pause;
};

}  // namespace App
