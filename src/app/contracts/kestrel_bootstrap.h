#pragma once

#include <functional>
#include <string>

#include "platform/async/task.h"

namespace App {

// The two calls of the SDK core that start it, as the bootstrap sequence makes them.
class IKestrelBootstrap {
 public:
  virtual ~IKestrelBootstrap() = default;
  // `getter` returns the attribution SDK's device identifier whenever the SDK core asks.
  virtual void SetAppsFlyerIdGetter(std::function<std::string()> getter) = 0;
  virtual Kiln::Task<void> Initialize(std::string token) = 0;
};

}  // namespace App
