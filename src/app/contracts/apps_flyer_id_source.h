#pragma once

#include <string>

namespace App {

// The attribution SDK's own call that reports its device identifier.
class IAppsFlyerIdSource {
 public:
  virtual ~IAppsFlyerIdSource() = default;
  virtual std::string GetAppsFlyerId() = 0;
};

}  // namespace App
