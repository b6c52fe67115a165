/*
 * Tests AudioSource together with the AudioSystem that lends it OpenAL sources, by reading state
 * back from OpenAL and by measuring rendered samples. Playing a source takes a native source from
 * the system's limited pool; stopping it, destroying it, or calling Update after its clip has
 * ended gives the native source back. The fixture uses a loopback device, whose playback advances
 * when Render asks for frames, so timing does not depend on the clock. Tests that need another
 * rate or a smaller pool call Open before creating their sources, because a source is bound to the
 * system it was built with. The closing tests cover a device that cannot be opened and the default
 * output.
 */
#include "platform/audio/audio_source.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <tuple>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_system.h"
#include "support/log_capture.h"

namespace {

using Kiln::AudioClip;
using Kiln::AudioDevice;
using Kiln::AudioMixerGroup;
using Kiln::AudioSource;
using Kiln::AudioSystem;

constexpr int kClipRate = 22050;

// A mono 16-bit 440 Hz tone of `seconds`.
std::shared_ptr<AudioClip> Tone(float seconds) {
  // The fraction is cut off: 0.05 s x 22050 is 1102.5, which gives 1102 frames.
  const int frames = static_cast<int>(seconds * kClipRate);
  std::vector<uint8_t> data;
  for (int i = 0; i < frames; ++i) {
    // An amplitude of 12000 fits in 16 bits and lies far above the peak of 1000 that tests take as
    // audible.
    const auto s = static_cast<int16_t>(12000.0 * std::sin(2.0 * M_PI * 440.0 * i / kClipRate));
    // WAV-style sample order, low byte first.
    data.push_back(static_cast<uint8_t>(s & 0xFF));
    data.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
  }
  return std::make_shared<AudioClip>("tone", 1, 16, kClipRate, std::move(data));
}

ALint SourceInt(unsigned source, ALenum what) {
  // A failed query leaves the value as it is, so -1 shows up as a mismatch in the caller.
  // SourceGain starts from -1 for the same reason.
  ALint value = -1;
  alGetSourcei(source, what, &value);
  return value;
}

float SourceGain(unsigned source) {
  ALfloat value = -1.0f;
  alGetSourcef(source, AL_GAIN, &value);
  return value;
}

int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  // Widening to int first lets -32768 become 32768, which an int16_t cannot hold.
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void Open(int sampleRate, int maxSources = 0) {
    // Drops the fixture's old system before the new device is opened; the assignment alone would
    // have both alive for a moment.
    _system.reset();
    _system = std::make_shared<AudioSystem>(AudioDevice::OpenLoopback(sampleRate), maxSources);
    // A failed ASSERT returns from Open but not from the test that called it.
    ASSERT_TRUE(_system->Device().IsAvailable());
  }
  void SetUp() override { Open(kClipRate); }

  AudioSource Source(const std::shared_ptr<AudioClip>& clip, bool loop = false) {
    AudioSource source(_system);
    source.SetClip(clip);
    source.SetLoop(loop);
    return source;
  }
  void Render(int frames) { _system->Device().RenderSamples(frames, _rendered); }

  std::shared_ptr<AudioSystem> _system;
  std::vector<int16_t> _rendered;
  // Two seconds, 44100 frames, is longer than what the tests here render from it.
  std::shared_ptr<AudioClip> _long = Tone(2.0f);
};

TEST_F(AudioSourceTest, PlayStopAndFinishedSourcesAreReclaimed) {
  AudioSource stopped = Source(_long);
  AudioSource finishing = Source(Tone(0.05f));
  AudioSource looping = Source(Tone(0.05f), true);
  for (AudioSource* s : {&stopped, &finishing, &looping}) {
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NE(s->NativeSource(), 0u);
  }
  EXPECT_EQ(_system->ActiveSourceCount(), 3);

  stopped.Stop();
  EXPECT_FALSE(stopped.IsPlaying());
  EXPECT_EQ(stopped.NativeSource(), 0u);
  EXPECT_EQ(_system->ActiveSourceCount(), 2);

  // 4410 frames are rendered, while the short clips have 1102.
  Render(kClipRate / 5);  // 0.2 s: past the end of the short clips
  EXPECT_FALSE(finishing.IsPlaying());
  EXPECT_TRUE(looping.IsPlaying());
  // The finished source has stopped but still holds its native source, so the count stays at 2
  // until Update collects it.
  EXPECT_EQ(_system->ActiveSourceCount(), 2);
  _system->Update();
  EXPECT_EQ(_system->ActiveSourceCount(), 1);
  EXPECT_EQ(finishing.NativeSource(), 0u);
  EXPECT_TRUE(looping.IsPlaying());

  // A reclaimed source plays again on demand, and Play restarts one already playing.
  finishing.Play();
  EXPECT_TRUE(finishing.IsPlaying());
  const unsigned id = looping.NativeSource();
  looping.Play();
  // A restart keeps the native source it already has and rewinds it to the first frame.
  EXPECT_EQ(looping.NativeSource(), id);
  EXPECT_EQ(SourceInt(id, AL_SAMPLE_OFFSET), 0);
}

// Pitch changes the playback rate: after N rendered frames the source has consumed about
// pitch x N x clipRate / deviceRate frames of its clip.
class AudioPitchTest : public AudioSourceTest, public ::testing::WithParamInterface<std::tuple<int, float>> {};

TEST_P(AudioPitchTest, PitchScalesThePlaybackRate) {
  const auto [deviceRate, pitch] = GetParam();
  Open(deviceRate);
  AudioSource source = Source(_long);
  source.SetPitch(pitch);
  source.Play();
  constexpr int kFrames = 8192;
  Render(kFrames);
  // At a device rate of 44100 and pitch 0.5, 8192 rendered frames consume 0.5 x 8192 x 22050 /
  // 44100 = 2048 clip frames. The largest case, 16384, still lies inside the 44100-frame clip, so
  // the source is playing when its offset is read.
  const double expected = pitch * kFrames * kClipRate / static_cast<double>(deviceRate);
  // Allows 1 % plus 16 frames, about 36 for an expected 2048.
  EXPECT_NEAR(SourceInt(source.NativeSource(), AL_SAMPLE_OFFSET), expected, expected * 0.01 + 16);
  EXPECT_GT(Peak(_rendered), 1000);
}

// Two device rates times three pitches give six runs.
INSTANTIATE_TEST_SUITE_P(Rates, AudioPitchTest,
                         ::testing::Combine(::testing::Values(22050, 44100), ::testing::Values(0.5f, 1.0f, 2.0f)));

TEST_F(AudioSourceTest, GainIsVolumeTimesGroupAndFollowsTheMixer) {
  AudioSource music = Source(_long, true);
  music.SetGroup(AudioMixerGroup::Music);
  music.SetVolume(0.8f);
  AudioSource effect = Source(_long);
  effect.SetGroup(AudioMixerGroup::SFX);
  music.Play();
  effect.Play();
  EXPECT_FLOAT_EQ(SourceGain(music.NativeSource()), 0.8f);
  EXPECT_FLOAT_EQ(SourceGain(effect.NativeSource()), 1.0f);

  ASSERT_TRUE(_system->Mixer().SetFloat("musicVol", -6.0206f));
  // -6.0206 dB is a factor of 0.5, so 0.8 becomes 0.4. Update is not called in between: the mixer
  // change has to reach playing sources by itself.
  EXPECT_NEAR(SourceGain(music.NativeSource()), 0.4f, 1e-4f);
  EXPECT_FLOAT_EQ(SourceGain(effect.NativeSource()), 1.0f);

  ASSERT_TRUE(_system->Mixer().SetFloat("sfxVol", -80.0f));
  EXPECT_EQ(SourceGain(effect.NativeSource()), 0.0f);
  // The music is muted through its own volume and the effect through its group, so both ways to
  // silence feed the render below.
  music.SetVolume(0.0f);
  EXPECT_EQ(SourceGain(music.NativeSource()), 0.0f);

  // What reaches the output: silence (bar the 16-bit output's dither) now, sound again at 0 dB.
  Render(2048);
  Render(2048);
  EXPECT_LE(Peak(_rendered), 2);
  // Only the effect comes back, as the music's volume is still 0. After 8192 rendered frames in
  // all its clip is far from over.
  ASSERT_TRUE(_system->Mixer().SetFloat("sfxVol", 0.0f));
  Render(2048);
  Render(2048);
  EXPECT_GT(Peak(_rendered), 1000);
}

TEST_F(AudioSourceTest, ExhaustedPoolStealsTheOldestNonLoopingSource) {
  Open(kClipRate, 3);
  AudioSource music = Source(_long, true);
  AudioSource first = Source(_long);
  AudioSource second = Source(_long);
  AudioSource third = Source(_long);
  music.Play();
  first.Play();
  second.Play();
  const unsigned firstId = first.NativeSource();

  // All three native sources are taken. The music is the oldest but loops, so the oldest of the
  // others, first, loses its source to third.
  third.Play();
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_EQ(first.NativeSource(), 0u);
  EXPECT_EQ(third.NativeSource(), firstId);
  for (AudioSource* s : {&music, &second, &third}) EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(_system->ActiveSourceCount(), 3);

  // Restarting the oldest one moves it to the back of the line.
  second.Play();
  first.Play();
  EXPECT_FALSE(third.IsPlaying());
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_TRUE(first.IsPlaying());
}

TEST_F(AudioSourceTest, LoopingSourcesAreNeverStolen) {
  Open(kClipRate, 2);
  AudioSource a = Source(_long, true);
  AudioSource b = Source(_long, true);
  AudioSource c = Source(_long);
  a.Play();
  b.Play();
  TestSupport::LogCapture log;
  // With nothing to steal, Play logs a warning and leaves the source stopped instead of throwing.
  c.Play();
  EXPECT_FALSE(c.IsPlaying());
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_TRUE(log.Contains("[warning] Audio source not played: all 2 sources play looping clips"));
}

TEST_F(AudioSourceTest, CopiesShareSettingsButNotTheOpenALSource) {
  AudioSource original = Source(_long, true);
  original.SetGroup(AudioMixerGroup::SFX);
  original.SetVolume(0.3f);
  original.SetPitch(1.5f);
  original.SetPlayOnAwake(false);
  original.Play();

  // The original is playing, yet its copy takes the settings alone and starts out stopped, without
  // a native source.
  AudioSource copy = original;
  EXPECT_EQ(copy.Clip(), _long);
  EXPECT_EQ(copy.Group(), AudioMixerGroup::SFX);
  EXPECT_EQ(copy.Volume(), 0.3f);
  EXPECT_EQ(copy.Pitch(), 1.5f);
  EXPECT_TRUE(copy.Loop());
  EXPECT_FALSE(copy.PlayOnAwake());
  EXPECT_FALSE(copy.IsPlaying());
  EXPECT_EQ(copy.NativeSource(), 0u);

  copy.Play();
  EXPECT_NE(copy.NativeSource(), original.NativeSource());
  EXPECT_FLOAT_EQ(SourceGain(copy.NativeSource()), 0.3f);
  copy.Stop();
  EXPECT_TRUE(original.IsPlaying());

  // Unlike a copy, a move takes the running native source along.
  AudioSource moved = std::move(original);
  EXPECT_TRUE(moved.IsPlaying());
  {
    AudioSource scoped = moved;
    scoped.Play();
    // The two are moved and scoped, since copy was stopped above. Leaving the block destroys
    // scoped, which must return its native source.
    EXPECT_EQ(_system->ActiveSourceCount(), 2);
  }
  EXPECT_EQ(_system->ActiveSourceCount(), 1);
}

TEST_F(AudioSourceTest, SettingsAreValidatedAndPushedWhilePlaying) {
  AudioSource source = Source(_long);
  // Pitch must be above zero and volume must be a number, or the setter throws. A volume that is
  // merely too large is clamped, 3 to 1.
  EXPECT_THROW(source.SetPitch(0.0f), std::invalid_argument);
  EXPECT_THROW(source.SetPitch(-1.0f), std::invalid_argument);
  EXPECT_THROW(source.SetVolume(std::nanf("")), std::invalid_argument);
  source.SetVolume(3.0f);
  EXPECT_EQ(source.Volume(), 1.0f);

  source.Play();
  source.SetPitch(0.75f);
  source.SetLoop(true);
  ALfloat pitch = 0.0f;
  alGetSourcef(source.NativeSource(), AL_PITCH, &pitch);
  EXPECT_FLOAT_EQ(pitch, 0.75f);
  EXPECT_EQ(SourceInt(source.NativeSource(), AL_LOOPING), AL_TRUE);

  // Changing the clip stops a playing source; it does not go on with the new clip.
  source.SetClip(Tone(0.1f));
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, SourceOutlivingItsSystemDoesNothing) {
  AudioSource source = Source(_long);
  source.Play();
  // Releases the system while the source is playing. The source must not keep it alive, and later
  // calls on it must do nothing.
  _system.reset();
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  source.Stop();
  EXPECT_EQ(source.NativeSource(), 0u);
}

TEST(AudioSilentTest, UnavailableOutputRunsSilent) {
  TestSupport::LogCapture log;
  // A rate the loopback device does not support yields an unavailable device and a logged warning,
  // not an exception.
  AudioDevice unsupported = AudioDevice::OpenLoopback(1000);
  EXPECT_FALSE(unsupported.IsAvailable());
  EXPECT_TRUE(log.Contains("[warning] Audio output unavailable: loopback rendering at 1000 Hz is not supported"));

  auto system = std::make_shared<AudioSystem>(std::move(unsupported));
  EXPECT_EQ(system->Capacity(), 0);
  AudioSource source(system);
  source.SetClip(Tone(0.5f));
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(system->Mixer().SetFloat("musicVol", -20.0f));
  system->Update();
  std::vector<int16_t> out;
  // The unavailable device still fills the buffer, with 128 zero samples.
  system->Device().RenderSamples(128, out);
  EXPECT_EQ(out, std::vector<int16_t>(128, 0));
  // The warning from opening stays the only line: playing, mixing and rendering on silent output
  // add none.
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(AudioDeviceTest, DefaultDeviceOpensOnTheNullOutput) {
  // The test environment selects OpenAL Soft's null output, so this works without sound hardware.
  AudioDevice device = AudioDevice::Open();
  ASSERT_TRUE(device.IsAvailable());
  EXPECT_FALSE(device.IsLoopback());
  EXPECT_GT(device.MaxSources(), 16);
  std::vector<int16_t> out;
  // Rendering on request belongs to loopback devices; one opened on a real output refuses it.
  EXPECT_THROW(device.RenderSamples(16, out), std::logic_error);
}

}  // namespace
