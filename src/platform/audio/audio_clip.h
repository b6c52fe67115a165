#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kiln {

// A clip that cannot be loaded; the message names the file and what is wrong with it.
class AudioClipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decoded PCM samples of one sound, independent of any device (the audio system uploads them
// to an OpenAL buffer the first time the clip plays).
class AudioClip {
 public:
  // Reads a PCM WAV file: 8-bit (unsigned) or 16-bit (signed), mono or stereo.
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);

  // Throws std::invalid_argument for a layout LoadWav would reject.
  AudioClip(std::string name, int channels, int bitsPerSample, int sampleRate, std::vector<uint8_t> data);

  // The file's name without its extension ("splash_0").
  const std::string& Name() const { return _name; }
  // Length in seconds.
  float Duration() const { return static_cast<float>(Frames()) / static_cast<float>(_sampleRate); }
  int64_t Frames() const { return static_cast<int64_t>(_data.size()) / (_channels * _bitsPerSample / 8); }
  int Channels() const { return _channels; }
  int BitsPerSample() const { return _bitsPerSample; }
  int SampleRate() const { return _sampleRate; }
  // Interleaved samples exactly as stored in the file.
  const std::vector<uint8_t>& Data() const { return _data; }

 private:
  std::string _name;
  int _channels;
  int _bitsPerSample;
  int _sampleRate;
  std::vector<uint8_t> _data;
};

}  // namespace Kiln
