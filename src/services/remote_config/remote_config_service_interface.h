#pragma once

#include <string>

#include "platform/async/task.h"
#include "sdk/prism/parameters/parameter_variant.h"

namespace Services::RemoteConfig {

// The game's access to remote values: the activated Prism configuration, and the authored
// defaults where it has no parameter of the key.
class IRemoteConfigService {
 public:
  virtual ~IRemoteConfigService() = default;
  // Runs the Prism client once: initialise, fetch or reuse the cache, activate. Never fails.
  virtual Kiln::Task<void> Bootstrap() = 0;
  // Throws std::logic_error "You have to bootstrap RemoteConfig first" until a Bootstrap ended.
  virtual KestrelSdk::Prism::Parameters::ParameterVariant GetValue(const std::string& key) = 0;
};

}  // namespace Services::RemoteConfig
