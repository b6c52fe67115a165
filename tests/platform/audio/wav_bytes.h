/*
 * Builds WAV files in memory for the clip tests and writes them to disk. A test fills in a
 * WavSpec, WavBytes turns it into the bytes of a whole file through the little Put helpers, and
 * WriteFile stores them. Values are written as given, without validation, so a spec can describe a
 * broken file as easily as a good one.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace AudioTest {

// The defaults describe a valid file: 200 zero bytes of 16-bit mono PCM, which is 100 frames.
struct WavSpec {
  uint16_t encoding = 1;
  int channels = 1;
  int bits = 16;
  int sampleRate = 22050;
  std::vector<uint8_t> data = std::vector<uint8_t>(200, 0);
  // A "LIST" chunk of odd length before "fmt ", as some editors write, to exercise chunk padding.
  bool extraChunk = false;
  // Declared length of the data chunk; -1 for its real length.
  int64_t declaredDataSize = -1;
};

inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  // Lowest byte first, as RIFF requires: 22050 is 0x5622 and becomes 22 56 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters without a terminator, so shorter tags need their trailing space,
// as in "fmt ".
inline void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

inline std::vector<uint8_t> WavBytes(const WavSpec& spec) {
  // Built before the RIFF header because that header holds its size. The defaults give 4 + 24 +
  // 208 = 236 bytes, and 244 for the file.
  std::vector<uint8_t> body;
  PutTag(body, "WAVE");
  if (spec.extraChunk) {
    PutTag(body, "LIST");
    // The size counts the three letters but not the padding zero after them, which brings the next
    // chunk to an even offset.
    PutU32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});
  }
  PutTag(body, "fmt ");
  PutU32(body, 16);
  PutU16(body, spec.encoding);
  PutU16(body, static_cast<uint16_t>(spec.channels));
  PutU32(body, static_cast<uint32_t>(spec.sampleRate));
  PutU32(body, static_cast<uint32_t>(spec.sampleRate * spec.channels * spec.bits / 8));
  PutU16(body, static_cast<uint16_t>(spec.channels * spec.bits / 8));
  PutU16(body, static_cast<uint16_t>(spec.bits));
  PutTag(body, "data");
  PutU32(body, static_cast<uint32_t>(spec.declaredDataSize >= 0 ? spec.declaredDataSize : spec.data.size()));
  body.insert(body.end(), spec.data.begin(), spec.data.end());
  std::vector<uint8_t> file;
  PutTag(file, "RIFF");
  PutU32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  // The temporary stream closes at the end of this statement, so the file can be loaded right
  // after. An existing file is replaced.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace AudioTest
