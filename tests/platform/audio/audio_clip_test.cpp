/*
 * Checks AudioClip::LoadWav against WAV files built byte by byte, then against the game's own
 * recordings. The first two tests get their bytes from WavBytes, write them into a temporary
 * directory with WriteFile and load them back. Good files are compared by format, frame count and
 * duration, bad ones by the text of the AudioClipError, which LoadError turns into a string. The
 * last test reads the asset folder instead, so it depends on those recordings being there in the
 * expected format.
 */
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/audio/wav_bytes.h"
#include "support/temp_dir.h"

namespace {

using AudioTest::WavBytes;
using AudioTest::WavSpec;
using AudioTest::WriteFile;
using Kiln::AudioClip;
using Kiln::AudioClipError;

// The message of the AudioClipError that loading `path` throws; fails the test if none.
std::string LoadError(const std::filesystem::path& path) {
  try {
    AudioClip::LoadWav(path);
  } catch (const AudioClipError& error) {
    return error.what();
  }
  // The failure recorded here is not fatal, so a caller's loop carries on with its remaining
  // files. An exception of another type is not caught above and ends the test.
  ADD_FAILURE() << "no error for " << path;
  return {};
}

TEST(AudioClipTest, LoadsPcmFormats) {
  struct Case {
    int channels;
    int bits;
    int sampleRate;
    size_t dataBytes;
    int64_t frames;
  };
  TestSupport::TempDir dir;
  // Frames are data bytes divided by channels x bits / 8: 44100 / 2 gives 22050 for 16-bit mono.
  // The last case has 4001 bytes at 2 bytes a frame, so the byte left over must be dropped to give
  // 2000.
  for (const Case& c : {Case{1, 16, 22050, 44100, 22050}, Case{2, 16, 44100, 44100 * 4, 44100},
                        Case{1, 8, 11025, 5513, 5513}, Case{2, 8, 8000, 4001, 2000}}) {
    SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.bits) + " bits");
    WavSpec spec;
    spec.channels = c.channels;
    spec.bits = c.bits;
    spec.sampleRate = c.sampleRate;
    spec.data.assign(c.dataBytes, 0x40);
    // Puts a 3-byte chunk and its padding byte ahead of the format chunk, so the loader has to
    // step over both.
    spec.extraChunk = true;
    WriteFile(dir / "tone.wav", WavBytes(spec));

    auto clip = AudioClip::LoadWav(dir / "tone.wav");
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->BitsPerSample(), c.bits);
    EXPECT_EQ(clip->Frames(), c.frames);
    EXPECT_FLOAT_EQ(clip->Duration(), static_cast<float>(c.frames) / static_cast<float>(c.sampleRate));
  }
}

TEST(AudioClipTest, ErrorsNameTheFileAndTheFault) {
  TestSupport::TempDir dir;
  // Starts from a valid default spec and lets the case change one field, so the expected message
  // has a single cause.
  const auto wav = [](auto change) {
    WavSpec spec;
    change(spec);
    return WavBytes(spec);
  };
  struct Case {
    const char* file;
    std::vector<uint8_t> bytes;
    const char* fault;
  };
  // cut.wav declares 100000 data bytes but carries the default 200.
  const std::vector<Case> cases = {
      {"garbage.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a WAV file"},
      {"short.wav", {'R', 'I', 'F', 'F'}, "not a WAV file"},
      {"float.wav", wav([](WavSpec& s) { s.encoding = 3; }), "encoding 3 (only PCM is supported)"},
      {"deep.wav", wav([](WavSpec& s) { s.bits = 24; }), "24-bit samples"},
      {"surround.wav", wav([](WavSpec& s) { s.channels = 6; }), "6 channels"},
      {"norate.wav", wav([](WavSpec& s) { s.sampleRate = 0; }), "sample rate 0 Hz"},
      {"cut.wav", wav([](WavSpec& s) { s.declaredDataSize = 100000; }), "truncated sample data"},
      {"empty.wav", wav([](WavSpec& s) { s.data.clear(); }), "contains no samples"},
  };
  for (const Case& c : cases) {
    WriteFile(dir / c.file, c.bytes);
    const std::string message = LoadError(dir / c.file);
    EXPECT_NE(message.find((dir / c.file).string()), std::string::npos) << message;
    EXPECT_NE(message.find(c.fault), std::string::npos) << message;
  }

  // These two faults lie in the path, not the content: a file that was not written, and the
  // directory itself.
  const std::string missing = LoadError(dir / "nowhere.wav");
  EXPECT_NE(missing.find("nowhere.wav"), std::string::npos) << missing;
  EXPECT_NE(missing.find("file not found"), std::string::npos) << missing;
  const std::string folder = LoadError(dir.Path());
  EXPECT_NE(folder.find("not a regular file"), std::string::npos) << folder;
}

TEST(AudioClipTest, GameClipsAreShortMono16Bit) {
  const std::filesystem::path folder = std::filesystem::path(CB_ASSETS_DIR) / "audio";
  std::vector<std::string> names = {"music"};
  // With "music" the list holds twelve names, up to splash_6 and explosion_3. A further numbered
  // recording is not checked until its bound is raised.
  for (int i = 0; i < 7; ++i) names.push_back("splash_" + std::to_string(i));
  for (int i = 0; i < 4; ++i) names.push_back("explosion_" + std::to_string(i));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto clip = AudioClip::LoadWav(folder / (name + ".wav"));
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->BitsPerSample(), 16);
    EXPECT_EQ(clip->SampleRate(), 22050);
    if (name == "music") {
      EXPECT_GE(clip->Duration(), 16.0f);
      EXPECT_LE(clip->Duration(), 20.0f);
    } else {
      EXPECT_GE(clip->Duration(), 0.1f);
      EXPECT_LE(clip->Duration(), 1.0f);
    }
  }
}

}  // namespace
