#include "services/remote_config/remote_config_service.h"

#include <exception>
#include <stdexcept>
#include <typeindex>

#include "platform/core/log.h"
#include "platform/di/type_name.h"
#include "sdk/prism/json_text.h"
#include "sdk/prism/prism.h"

namespace Services::RemoteConfig {

using KestrelSdk::Prism::Prism;
using KestrelSdk::Prism::Parameters::ParameterVariant;

RemoteConfigService::RemoteConfigService(std::shared_ptr<Configs::RemoteConfig::RemoteConfigDefaults> defaults)
    : _defaults(std::move(defaults)) {}

Kiln::Task<void> RemoteConfigService::Bootstrap() {
  try {
    Prism::Initialize();
    // The fetched document is activated as it is, not read back from the cache.
    _prismConfig = co_await Prism::Activate(co_await Prism::FetchConfig(kCacheDurationSeconds));
  } catch (const std::exception& error) {
    Kiln::Log::Error("RemoteConfig bootstrap failed: " + Kiln::TypeName(std::type_index(typeid(error))) + ": " +
                     error.what());
  } catch (...) {
    Kiln::Log::Error("RemoteConfig bootstrap failed: " + Kiln::Log::Describe(std::current_exception()));
  }
  _isReady = true;
}

ParameterVariant RemoteConfigService::GetValue(const std::string& key) {
  if (!_isReady) throw std::logic_error("You have to bootstrap RemoteConfig first");
  if (_prismConfig && _prismConfig->HasValue(key)) return _prismConfig->GetValue(key);
  // The text form of a default never fails: a value that cannot be printed gives the empty text.
  const nlohmann::ordered_json& defaults = _defaults->GetDefaults();
  const auto member = defaults.find(key);
  if (member == defaults.end()) return ParameterVariant();
  return ParameterVariant(KestrelSdk::Prism::JsonText(*member));
}

void RemoteConfigService::LateDispose() { Prism::Shutdown(); }

}  // namespace Services::RemoteConfig
