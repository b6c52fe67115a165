/*
 * Answers questions about the machine from SDL, system files and the environment. The operating
 * system, maker, model, locale and id getters fill a mutable optional on the first call and return
 * a reference into this object, so that reference must not outlive the Device. Display and
 * reachability are worked out anew on each call.
 */
#include "platform/device/device.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/device/device_id.h"
#include "platform/device/reachability.h"
#include "platform/device/system_text.h"
#include "platform/render/screen.h"

namespace Kiln {
namespace {

// An empty result is cached as kUnknown too, so the file is not read again.
const std::string& ReadOnce(std::optional<std::string>& cache, const std::filesystem::path& file) {
  if (!cache) {
    std::string text = ReadSystemText(file);
    cache = text.empty() ? kUnknown : std::move(text);
  }
  return *cache;
}

}  // namespace

Device::Device(DeviceOptions options) : _options(std::move(options)) {}

DisplayMetrics Device::Display() const {
  const DisplayMetrics virtualScreen{static_cast<int>(Screen::kDefaultSize.x), static_cast<int>(Screen::kDefaultSize.y),
                                     kDefaultDpi};
  SDL_Rect bounds;
  // The order matters: a headless run makes no SDL call here, and the bounds are requested only
  // once video is initialized.
  if (_options.headless || SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDisplayBounds(0, &bounds) != 0) {
    return virtualScreen;
  }
  float diagonalDpi = 0.0f;
  // A density that is zero, negative or NaN falls back to the default, while the real bounds are
  // still reported.
  if (SDL_GetDisplayDPI(0, &diagonalDpi, nullptr, nullptr) != 0 || !(diagonalDpi > 0.0f)) diagonalDpi = kDefaultDpi;
  return {bounds.w, bounds.h, diagonalDpi};
}

const OsInfo& Device::Os() const {
  if (!_os) _os = ReadOsInfo(_options.osReleaseFiles);
  return *_os;
}

const std::string& Device::Maker() const { return ReadOnce(_maker, _options.dmiDir / "sys_vendor"); }

const std::string& Device::Model() const { return ReadOnce(_model, _options.dmiDir / "product_name"); }

const DeviceLocale& Device::Locale() const {
  if (!_locale) _locale = PreferredLocale([](const char* name) { return std::getenv(name); });
  return *_locale;
}

const std::string& Device::UniqueId() const {
  if (!_uniqueId) {
    // The raw machine id is only hashed; the log line below names its file, not its content.
    if (std::optional<std::string> machineId = ReadMachineId(_options.machineIdFile)) {
      _uniqueId = DeriveDeviceId(*machineId);
    } else {
      const std::filesystem::path file = _options.dataDir / kFallbackIdFileName;
      Log::Info("No machine id in " + _options.machineIdFile.string() + "; the device id is kept in " + file.string());
      _uniqueId = LoadOrCreateFallbackId(file);
    }
  }
  return *_uniqueId;
}

bool Device::IsInternetReachable() const {
  // Tests whether an override is present, not its value, so an override of false also wins.
  if (_reachabilityOverride) return *_reachabilityOverride;
  return HasNetworkInterface();
}

}  // namespace Kiln
