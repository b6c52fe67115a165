#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/device_locale.h"
#include "platform/device/os_info.h"

namespace Kiln {

struct DeviceOptions {
  // The per-installation data folder, where the fallback device id is kept.
  std::filesystem::path dataDir;
  // A headless run has no real screen: it reports the game's virtual one.
  bool headless = true;
  // Where the system's facts are read; tests point these at files of their own.
  std::vector<std::filesystem::path> osReleaseFiles = {"/etc/os-release", "/usr/lib/os-release"};
  std::filesystem::path dmiDir = "/sys/class/dmi/id";
  std::filesystem::path machineIdFile = "/etc/machine-id";
};

// Size of the screen in pixels and its density in dots per inch.
struct DisplayMetrics {
  int width = 0;
  int height = 0;
  float dpi = 0.0f;
  bool operator==(const DisplayMetrics&) const = default;
};

// What the device tells about itself: screen, operating system, maker and model, locale, a stable
// device id and whether a network is reachable. Values are read on first use; those that cannot
// change during a run are kept, the screen and the reachability are asked afresh every time.
class Device {
 public:
  // The density reported where the display names none (a headless run, a display without one):
  // the baseline density of phone screens.
  static constexpr float kDefaultDpi = 160.0f;
  // The file in the data folder holding the device id of a machine without a machine id.
  static constexpr const char* kFallbackIdFileName = "device_id";

  explicit Device(DeviceOptions options);

  // The primary display while video is running; the game's virtual 720x1280 screen at kDefaultDpi
  // in a headless run or before video has started.
  DisplayMetrics Display() const;
  const OsInfo& Os() const;
  // The machine's maker and model as its firmware names them; "unknown" where it does not.
  const std::string& Maker() const;
  const std::string& Model() const;
  const DeviceLocale& Locale() const;
  // 32 lower-case hexadecimal digits, the same on every run of this installation: a keyed hash of
  // the machine id (which never leaves this class), or a random id kept in the data folder where
  // the machine has none.
  const std::string& UniqueId() const;

  // Whether some network is reachable (see HasNetworkInterface), unless overridden.
  bool IsInternetReachable() const;
  // Replaces the report with `reachable` until it is cleared with nullopt.
  void SetReachabilityOverride(std::optional<bool> reachable) { _reachabilityOverride = reachable; }

 private:
  DeviceOptions _options;
  std::optional<bool> _reachabilityOverride;
  mutable std::optional<OsInfo> _os;
  mutable std::optional<std::string> _maker;
  mutable std::optional<std::string> _model;
  mutable std::optional<DeviceLocale> _locale;
  mutable std::optional<std::string> _uniqueId;
};

}  // namespace Kiln
