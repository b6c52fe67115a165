/*
 * Opens an OpenAL device with a current context, either for real output or for rendering on
 * request, and hands both to a move-only owner. A failure to open, to find the loopback extension
 * or format, or to create the context logs a warning and yields a silent device instead of
 * throwing. Both ways of opening share one context helper and one constructor. Null handles mark
 * what is not owned, so closing a moved-from or silent device releases nothing.
 */
#include "platform/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/log.h"

namespace Kiln {

namespace {

void WarnUnavailable(const std::string& why) { Log::Warning("Audio output unavailable: " + why); }

// Creates the context and makes it current; closes the device and returns null on failure.
ALCcontext* CreateCurrentContext(ALCdevice* device, const ALCint* attributes, const char* what) {
  // On failure this helper has already closed the device, so callers must not close it again. A
  // null attribute list asks for the defaults.
  ALCcontext* context = alcCreateContext(device, attributes);
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    WarnUnavailable(std::string("cannot create a context on the ") + what);
    return nullptr;
  }
  return context;
}

}  // namespace

AudioDevice::AudioDevice(ALCdevice* device, ALCcontext* context, bool loopback)
    : _device(device), _context(context), _loopback(loopback) {
  // Preset to 0 before each query, so one that writes nothing leaves 0 rather than garbage.
  ALCint value = 0;
  alcGetIntegerv(_device, ALC_FREQUENCY, 1, &value);
  _sampleRate = value;
  value = 0;
  alcGetIntegerv(_device, ALC_MONO_SOURCES, 1, &value);
  _maxSources = value;
}

AudioDevice AudioDevice::Open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) {
    WarnUnavailable("no audio device could be opened");
    return AudioDevice();
  }
  ALCcontext* context = CreateCurrentContext(device, nullptr, "default device");
  if (context == nullptr) return AudioDevice();
  return AudioDevice(device, context, false);
}

AudioDevice AudioDevice::OpenLoopback(int sampleRate) {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
    WarnUnavailable("the OpenAL loopback extension is missing");
    return AudioDevice();
  }
  // Extension functions are looked up by name at run time. The presence check has to come first,
  // as without the extension these pointers could be null.
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  ALCdevice* device = openLoopback(nullptr);
  if (device == nullptr) {
    WarnUnavailable("cannot open a loopback device");
    return AudioDevice();
  }
  if (isFormatSupported(device, sampleRate, ALC_MONO_SOFT, ALC_SHORT_SOFT) == ALC_FALSE) {
    // The context helper has not been given the device yet, so it must be closed here.
    alcCloseDevice(device);
    WarnUnavailable("loopback rendering at " + std::to_string(sampleRate) + " Hz is not supported");
    return AudioDevice();
  }
  // No HRTF and no limiter: rendered samples are the plain mix, the same on every machine.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                               ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
  ALCcontext* context = CreateCurrentContext(device, attributes, "loopback device");
  if (context == nullptr) return AudioDevice();
  return AudioDevice(device, context, true);
}

AudioDevice::AudioDevice(AudioDevice&& other) noexcept
    : _device(std::exchange(other._device, nullptr)),
      _context(std::exchange(other._context, nullptr)),
      _loopback(std::exchange(other._loopback, false)),
      _sampleRate(std::exchange(other._sampleRate, 0)),
      _maxSources(std::exchange(other._maxSources, 0)) {}

AudioDevice& AudioDevice::operator=(AudioDevice&& other) noexcept {
  if (this != &other) {
    // Runs before the handles are overwritten, or the old context and device would leak.
    Close();
    _device = std::exchange(other._device, nullptr);
    _context = std::exchange(other._context, nullptr);
    _loopback = std::exchange(other._loopback, false);
    _sampleRate = std::exchange(other._sampleRate, 0);
    _maxSources = std::exchange(other._maxSources, 0);
  }
  return *this;
}

AudioDevice::~AudioDevice() { Close(); }

void AudioDevice::Close() {
  if (_context != nullptr) {
    // When a newly opened device is assigned over this one, the new context is already current;
    // the comparison keeps it that way. The context is destroyed before the device it belongs to
    // is closed.
    if (alcGetCurrentContext() == _context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    _context = nullptr;
  }
  if (_device != nullptr) {
    alcCloseDevice(_device);
    _device = nullptr;
  }
  _sampleRate = 0;
  _maxSources = 0;
}

void AudioDevice::RenderSamples(int frames, std::vector<int16_t>& out) {
  // Zero-filling first lets a silent device return at once with valid silence. A request for zero
  // or fewer frames gives an empty buffer and returns before the loopback check.
  out.assign(frames > 0 ? static_cast<size_t>(frames) : 0, 0);
  if (!IsAvailable() || frames <= 0) return;
  if (!_loopback) throw std::logic_error("RenderSamples needs a loopback audio device");
  static const auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  render(_device, out.data(), frames);
}

}  // namespace Kiln
