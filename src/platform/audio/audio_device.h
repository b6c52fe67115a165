#pragma once

#include <AL/alc.h>

#include <cstdint>
#include <vector>

namespace Kiln {

// An OpenAL output device with its context, made current when opened. When no device can be
// opened the object is silent: it is still valid, every operation on it works, nothing plays.
// One device is live at a time (OpenAL has one current context per process).
class AudioDevice {
 public:
  // A silent device: no output at all.
  AudioDevice() = default;
  // The system's default output device; silent, with a warning in the log, when there is none.
  static AudioDevice Open();
  // A device that renders only when asked (RenderSamples), for deterministic tests. Mono,
  // 16-bit, at `sampleRate`; silent, with a warning, when the loopback extension or the
  // format is unavailable.
  static AudioDevice OpenLoopback(int sampleRate);

  AudioDevice(AudioDevice&& other) noexcept;
  AudioDevice& operator=(AudioDevice&& other) noexcept;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  ~AudioDevice();

  bool IsAvailable() const { return _context != nullptr; }
  bool IsLoopback() const { return _loopback; }
  // Output rate in Hz; 0 when silent.
  int SampleRate() const { return _sampleRate; }
  // How many mono sources the context can play at once; 0 when silent.
  int MaxSources() const { return _maxSources; }

  // Renders `frames` mono frames into `out` (resized). Loopback devices only; a silent device
  // gives silence. Throws std::logic_error on a device that plays to real output.
  void RenderSamples(int frames, std::vector<int16_t>& out);

 private:
  AudioDevice(ALCdevice* device, ALCcontext* context, bool loopback);
  void Close();

  ALCdevice* _device = nullptr;
  ALCcontext* _context = nullptr;
  bool _loopback = false;
  int _sampleRate = 0;
  int _maxSources = 0;
};

}  // namespace Kiln
