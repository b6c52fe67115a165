/*
 * Turns a WAV file into a validated in-memory clip, or throws an AudioClipError that names the
 * path. Loading reads the whole file into one byte vector, walks its chunks to find the format and
 * the samples, checks the format fields, then copies the sample bytes into the clip. The chunk
 * pointers refer into that vector, so it must not be resized before the copy is made. The
 * constructor repeats the layout checks for clips built directly from memory.
 */
#include "platform/audio/audio_clip.h"

#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

namespace Kiln {

namespace {

constexpr uint16_t kPcmFormat = 1;

// Assembles a little-endian value byte by byte, so neither the host's byte order nor the pointer's
// alignment matters. Each byte is widened first because a promoted int could overflow at << 24.
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int bitsPerSample, int sampleRate, std::vector<uint8_t> data)
    : _name(std::move(name)),
      _channels(channels),
      _bitsPerSample(bitsPerSample),
      _sampleRate(sampleRate),
      _data(std::move(data)) {
  // The order of the tests matters: channels and bits are known to be valid when the modulo runs,
  // so its divisor is 1, 2 or 4 and never zero.
  if ((_channels != 1 && _channels != 2) || (_bitsPerSample != 8 && _bitsPerSample != 16) || _sampleRate <= 0 ||
      _data.size() % static_cast<size_t>(_channels * _bitsPerSample / 8) != 0)
    throw std::invalid_argument("AudioClip '" + _name + "': needs mono or stereo 8/16-bit whole frames at a positive rate");
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
  const auto fail = [&path](const std::string& why) {
    return AudioClipError("Cannot load audio clip '" + path.string() + "': " + why);
  };

  std::error_code error;
  if (!std::filesystem::exists(path, error)) throw fail("file not found");
  if (!std::filesystem::is_regular_file(path, error)) throw fail("not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw fail("file cannot be read");
  // In one read: read byte by byte, the game's sounds took milliseconds of the start-up.
  std::vector<uint8_t> bytes(std::filesystem::file_size(path, error));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (error || in.bad() || in.gcount() != static_cast<std::streamsize>(bytes.size())) throw fail("file cannot be read");

  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    throw fail("not a WAV file (no RIFF/WAVE header)");

  // Walk the chunks; only "fmt " and "data" matter, the rest (LIST, fact, ...) is skipped.
  const uint8_t* format = nullptr;
  const uint8_t* samples = nullptr;
  size_t sampleBytes = 0;
  size_t offset = 12;
  // Stops once both chunks are found, in either order. A 16-byte format chunk at offset 12 moves
  // the walk on to 12 + 8 + 16 = 36.
  while (offset + 8 <= bytes.size() && (format == nullptr || samples == nullptr)) {
    const uint8_t* chunk = bytes.data() + offset;
    const size_t size = ReadU32(chunk + 4);
    const size_t available = bytes.size() - offset - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The fields read below end at byte 16 of the chunk body, so a shorter one would be read
      // past its end.
      if (size < 16 || size > available) throw fail("truncated format chunk");
      format = chunk + 8;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (size > available) throw fail("truncated sample data (" + std::to_string(size) + " bytes declared, " +
                                       std::to_string(available) + " present)");
      samples = chunk + 8;
      sampleBytes = size;
    }
    // A skipped chunk that claims more than is left ends the walk, and the checks after the loop
    // report what was not found.
    if (size > available) break;
    offset += 8 + size + (size & 1);  // chunks are padded to an even length
  }
  if (format == nullptr) throw fail("no format chunk");
  if (samples == nullptr) throw fail("no sample data");

  const uint16_t encoding = ReadU16(format);
  const int channels = ReadU16(format + 2);
  const uint32_t sampleRate = ReadU32(format + 4);
  const int bits = ReadU16(format + 14);
  if (encoding != kPcmFormat)
    throw fail("unsupported WAV format: encoding " + std::to_string(encoding) + " (only PCM is supported)");
  if (bits != 8 && bits != 16)
    throw fail("unsupported WAV format: " + std::to_string(bits) + "-bit samples (only 8 and 16 are supported)");
  if (channels != 1 && channels != 2)
    throw fail("unsupported WAV format: " + std::to_string(channels) + " channels (only mono and stereo)");
  if (sampleRate == 0 || sampleRate > 384000)
    throw fail("unsupported WAV format: sample rate " + std::to_string(sampleRate) + " Hz");

  // A trailing partial frame cannot be played; drop it.
  const size_t frameBytes = static_cast<size_t>(channels * bits / 8);
  // With 16-bit stereo, 10 bytes become 8; the constructor rejects anything but whole frames.
  sampleBytes -= sampleBytes % frameBytes;
  if (sampleBytes == 0) throw fail("contains no samples");

  return std::make_shared<AudioClip>(path.stem().string(), channels, bits, static_cast<int>(sampleRate),
                                     std::vector<uint8_t>(samples, samples + sampleBytes));
}

}  // namespace Kiln
