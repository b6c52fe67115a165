#pragma once

#include <string>

#include "app/contracts/apps_flyer_id_source.h"
#include "platform/vendor/apps_flyer/apps_flyer.h"

namespace App {

// The AppsFlyer SDK's own report of its device identifier.
class AppsFlyerSdkIdSource final : public IAppsFlyerIdSource {
 public:
  std::string GetAppsFlyerId() override { return Kiln::AppsFlyer::AppsFlyer::GetAppsFlyerId(); }
};

}  // namespace App
