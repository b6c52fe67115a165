/*
 * Copies the application and system facts and derives the device type from the screen's size and
 * density.
 */
#include "sdk/core/device_properties/providers/environment_props_provider.h"

#include <algorithm>
#include <cmath>

namespace KestrelSdk::Core::DeviceProperties::Providers {

void EnvironmentPropsProvider::CollectProps(const DeviceFacts& facts) {
  _appVersion = facts.appVersion;
  _deviceType = DeviceTypeOf(facts.screenWidth, facts.screenHeight, facts.dpi);
  _deviceVendor = facts.maker;
  _os = facts.os;
  _osVersion = facts.osVersion;
}

std::string EnvironmentPropsProvider::DeviceTypeOf(int width, int height, float dpi) {
  constexpr int kTabletSide = 800;
  constexpr float kTabletDiagonalInches = 6.5f;
  // Written as a negated comparison so that a NaN density is refused along with zero and negative
  // ones, before the divisions below.
  if (std::max(width, height) != kTabletSide || !(dpi > 0.0f)) return "phone";
  const float w = static_cast<float>(width) / dpi;
  const float h = static_cast<float>(height) / dpi;
  // The diagonal by Pythagoras: 800x480 at 160 dpi is 5 by 3 inches, about 5.8, a phone; at 120
  // dpi it is about 6.7 by 4, about 7.8, a tablet. 1280x800 never gets here, as its larger side is
  // not 800.
  return std::sqrt(w * w + h * h) >= kTabletDiagonalInches ? "tablet" : "phone";
}

}  // namespace KestrelSdk::Core::DeviceProperties::Providers
