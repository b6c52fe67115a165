/*
 * Reads the parameter once and packs its text and integer forms into one Ads::RemoteValue.
 * Exceptions of the wrapped service, such as the one before its bootstrap has ended, pass through.
 */
#include "services/remote_config/remote_config_source_adapter.h"

namespace Services::RemoteConfig {

Ads::RemoteValue RemoteConfigSourceAdapter::GetValue(const std::string& key) {
  const KestrelSdk::Prism::Parameters::ParameterVariant value = _remoteConfigService->GetValue(key);
  return Ads::RemoteValue(value.StringValue(), value.LongValue());
}

}  // namespace Services::RemoteConfig
