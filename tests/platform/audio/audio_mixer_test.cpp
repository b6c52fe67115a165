/*
 * Pins down how AudioMixer maps its named decibel parameters to the linear gain of its groups.
 * SetFloat stores a value and GetFloat reads it back, while GroupGain shows its effect as a
 * factor. The tests also fix the range of -80 to 0 dB and what happens to names and values outside
 * it. No mixer is shared between tests, so settings do not carry over.
 */
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Kiln::AudioMixer;
using Kiln::AudioMixerGroup;

TEST(AudioMixerTest, ExposedParametersDriveTheirGroups) {
  struct Case {
    const char* name;
    AudioMixerGroup driven;
    AudioMixerGroup other;
  };
  for (const Case& c : {Case{"musicVol", AudioMixerGroup::Music, AudioMixerGroup::SFX},
                        Case{"sfxVol", AudioMixerGroup::SFX, AudioMixerGroup::Music}}) {
    SCOPED_TRACE(c.name);
    AudioMixer mixer;
    // Differs from the expected 0 dB, so a GetFloat that returned true without writing would be
    // noticed.
    float dB = 1.0f;
    ASSERT_TRUE(mixer.GetFloat(c.name, dB));
    EXPECT_EQ(dB, 0.0f);
    EXPECT_FLOAT_EQ(mixer.GroupGain(c.driven), 1.0f);

    ASSERT_TRUE(mixer.SetFloat(c.name, -40.0f));
    ASSERT_TRUE(mixer.GetFloat(c.name, dB));
    EXPECT_EQ(dB, -40.0f);
    // 10^(-40 / 20) is 0.01.
    EXPECT_NEAR(mixer.GroupGain(c.driven), 0.01f, 1e-6f);
    EXPECT_FLOAT_EQ(mixer.GroupGain(c.other), 1.0f);
    EXPECT_FLOAT_EQ(mixer.GroupGain(AudioMixerGroup::Master), 1.0f);
  }
}

TEST(AudioMixerTest, DecibelsToGain) {
  struct Case {
    float dB;
    float gain;
  };
  // Gain is 10^(dB / 20), so -20 dB gives 0.1. At -80 dB the formula alone would give 0.0001, ten
  // times the tolerance below, so the expected zero demands a real cut to silence.
  for (const Case& c : {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{-79.9f, 1.0116e-4f},
                        Case{-80.0f, 0.0f}, Case{-200.0f, 0.0f}}) {
    EXPECT_NEAR(AudioMixer::DecibelsToGain(c.dB), c.gain, 1e-5f) << c.dB << " dB";
  }
}

TEST(AudioMixerTest, SilenceAndValuesOutsideTheRange) {
  AudioMixer mixer;
  float dB = 0.0f;
  ASSERT_TRUE(mixer.SetFloat("musicVol", -80.0f));
  EXPECT_EQ(mixer.GroupGain(AudioMixerGroup::Music), 0.0f);

  // Infinity is accepted and clamped to the lower bound, as 12 dB is to the upper one.
  ASSERT_TRUE(mixer.SetFloat("musicVol", -std::numeric_limits<float>::infinity()));
  ASSERT_TRUE(mixer.GetFloat("musicVol", dB));
  EXPECT_EQ(dB, -80.0f);

  ASSERT_TRUE(mixer.SetFloat("sfxVol", 12.0f));
  ASSERT_TRUE(mixer.GetFloat("sfxVol", dB));
  EXPECT_EQ(dB, 0.0f);

  // NaN is refused instead of clamped, and the value stored before it stays.
  EXPECT_FALSE(mixer.SetFloat("sfxVol", std::nanf("")));
  ASSERT_TRUE(mixer.GetFloat("sfxVol", dB));
  EXPECT_EQ(dB, 0.0f);
}

TEST(AudioMixerTest, UnknownNamesAreRejected) {
  AudioMixer mixer;
  int changes = 0;
  mixer.SetChangeListener([&changes] { ++changes; });
  // Names match exactly: a change of case, a trailing space or a group's name must fail, leave dB
  // as it was and not call the listener.
  for (const char* name : {"", "MusicVol", "masterVol", "musicvol ", "SFX"}) {
    float dB = 7.0f;
    EXPECT_FALSE(mixer.SetFloat(name, -10.0f)) << name;
    EXPECT_FALSE(mixer.GetFloat(name, dB)) << name;
    EXPECT_EQ(dB, 7.0f);
  }
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(mixer.SetFloat("sfxVol", -10.0f));
  EXPECT_EQ(changes, 1);
}

}  // namespace
