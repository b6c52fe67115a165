#pragma once

#include <memory>
#include <optional>
#include <string>

#include "configs/remote_config_defaults.h"
#include "platform/di/lifecycle_hooks.h"
#include "sdk/prism/prism_config.h"
#include "services/remote_config/remote_config_service_interface.h"

namespace Services::RemoteConfig {

// Remote values from Prism, with the authored defaults behind them. Needs the SDK core
// initialised before Bootstrap; ends Prism's run at late-dispose.
class RemoteConfigService final : public IRemoteConfigService, public Kiln::ILateDisposable {
 public:
  // How old the cached document may be before the bootstrap fetches it again.
  static constexpr int kCacheDurationSeconds = 3600;

  explicit RemoteConfigService(std::shared_ptr<Configs::RemoteConfig::RemoteConfigDefaults> defaults);

  // A failure of the Prism client (SDK not initialised, no network and no cache, a broken
  // document) is logged as "RemoteConfig bootstrap failed: <error type>: <message>" and leaves
  // the configuration of the last successful bootstrap, none at first. Ready afterwards either
  // way. The service must outlive the task.
  Kiln::Task<void> Bootstrap() override;
  // The Prism parameter `key` when the activated configuration has one; otherwise the default
  // of that name as text (an array's or object's indented JSON text), or no value when there is
  // no such default.
  KestrelSdk::Prism::Parameters::ParameterVariant GetValue(const std::string& key) override;

  void LateDispose() override;

 private:
  std::optional<KestrelSdk::Prism::PrismConfig> _prismConfig;
  std::shared_ptr<Configs::RemoteConfig::RemoteConfigDefaults> _defaults;
  bool _isReady = false;
};

}  // namespace Services::RemoteConfig
