/*
 * Checks that the vibration, music and sound effect switches reach the mixer, the vibration
 * service and the stored preferences. A test may store values first, then composes the services
 * and runs the bootstrap, which applies each stored switch and takes a missing one as on. The
 * setters then change the target and the store together. In the mixer, on is 0 dB and off is -80
 * dB.
 */
#include "services/settings/settings_service.h"

#include <gtest/gtest.h>

#include "platform/vendor/haptics/haptic_feedback.h"
#include "services_fixture.h"

namespace {

using Kiln::Haptics::HapticFeedback;
using Kiln::Haptics::HapticType;
using Services::Settings::SettingsService;

class SettingsServiceTest : public ServicesTest::ServicesFixture {
 protected:
  // The record of played haptics is static and would carry over between tests, so it is cleared on
  // both sides.
  void SetUp() override { HapticFeedback::Reset(); }
  void TearDown() override { HapticFeedback::Reset(); }
  Kiln::PreferenceStore& Prefs() { return _engine->Prefs(); }
  static std::string Key(const char* flag) { return std::string("SETTINGS/FLAGS/") + flag; }
};

TEST_F(SettingsServiceTest, BootstrapOnAFreshInstallSwitchesEverythingOnAndStoresIt) {
  Compose({});
  // Moves both groups away from 0 dB, so that finding them there afterwards proves the bootstrap
  // set them.
  _audio->Mixer().SetFloat("musicVol", -20.0f);
  _audio->Mixer().SetFloat("sfxVol", -20.0f);
  Settings().Bootstrap();
  // The fallback of -1 tells a missing key from a stored 0.
  for (const char* flag : {"VIBRATION", "MUSIC", "SFX"}) EXPECT_EQ(Prefs().GetInt(Key(flag), -1), 1) << flag;
  EXPECT_EQ(Prefs().GetString("SETTINGS/FLAGS/__dic_keys__"), ",VIBRATION,MUSIC,SFX");
  EXPECT_FLOAT_EQ(MixerDb("musicVol"), 0.0f);
  EXPECT_FLOAT_EQ(MixerDb("sfxVol"), 0.0f);
  EXPECT_TRUE(Vibration().IsAvailable());
  EXPECT_TRUE(Settings().GetSoundStatus());
  EXPECT_TRUE(Settings().GetVibrationStatus());
}

TEST_F(SettingsServiceTest, StoredMusicOffSilencesOnlyTheMusic) {
  // Stored before composing, as if left by an earlier run.
  Prefs().SetInt(Key("MUSIC"), 0);
  Compose({});
  Settings().Bootstrap();
  EXPECT_FLOAT_EQ(MixerDb("musicVol"), -80.0f);
  EXPECT_FLOAT_EQ(MixerDb("sfxVol"), 0.0f);
  EXPECT_EQ(Prefs().GetInt(Key("MUSIC"), -1), 0);
  // The sound status reads off although the effects are still on: music off is enough.
  EXPECT_FALSE(Settings().GetSoundStatus());
}

// The audio service starts the music when it is made, with the other eager services, frames
// before the bootstrap sequence applies the stored switches.
struct StoredMusicCase {
  const char* name;
  int storedMusic;  // -1: a fresh install
  bool audibleAfterBootstrap;
};

class StoredMusicTest : public SettingsServiceTest, public ::testing::WithParamInterface<StoredMusicCase> {};

TEST_P(StoredMusicTest, TheMusicIsSilentUntilTheStoredSwitchIsApplied) {
  // A fresh install stores nothing at all, so the key is missing and does not hold -1.
  if (GetParam().storedMusic >= 0) Prefs().SetInt(Key("MUSIC"), GetParam().storedMusic);
  Compose({}, Music());
  // The music is already playing here, held at -80 dB. Each 441-sample render spans more than
  // eight periods of its square wave, so an open group would be heard.
  for (int frame = 0; frame < 3; ++frame) {
    _engine->RunFrame();
    Render(0.02f);
    EXPECT_FALSE(Audible()) << "frame " << frame;
  }
  EXPECT_FLOAT_EQ(MixerDb("musicVol"), -80.0f);

  Settings().Bootstrap();
  Render(0.02f);
  EXPECT_EQ(Audible(), GetParam().audibleAfterBootstrap);
}

// The case name becomes part of the test's name, where GoogleTest accepts only letters and digits
// and needs each to be unique.
INSTANTIATE_TEST_SUITE_P(Switches, StoredMusicTest,
                         ::testing::Values(StoredMusicCase{"StoredOff", 0, false}, StoredMusicCase{"StoredOn", 1, true},
                                           StoredMusicCase{"FreshInstall", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsServiceTest, TogglingMusicMovesTheMusicGroupAndIsKeptAcrossRuns) {
  Compose({});
  Settings().Bootstrap();
  Settings().SetMusicStatus(false);
  EXPECT_EQ(Prefs().GetInt(Key("MUSIC"), -1), 0);
  EXPECT_FLOAT_EQ(MixerDb("musicVol"), -80.0f);
  // An exact zero: -80 dB counts as full silence, where the plain conversion would leave a gain of
  // 0.0001.
  EXPECT_EQ(_audio->Mixer().GroupGain(Kiln::AudioMixerGroup::Music), 0.0f);
  EXPECT_FLOAT_EQ(MixerDb("sfxVol"), 0.0f);
  Settings().SetMusicStatus(true);
  EXPECT_FLOAT_EQ(MixerDb("musicVol"), 0.0f);
  Settings().SetSFXStatus(false);
  EXPECT_FLOAT_EQ(MixerDb("sfxVol"), -80.0f);
  EXPECT_EQ(Prefs().GetInt(Key("SFX"), -1), 0);
}

TEST_F(SettingsServiceTest, BeforeBootstrapTheStatusesReadOff) {
  Compose({});
  // Off until applied, even though a bootstrap on this empty store would switch everything on.
  EXPECT_FALSE(Settings().GetSoundStatus());
  EXPECT_FALSE(Settings().GetVibrationStatus());
}

TEST_F(SettingsServiceTest, VibrationPlaysOnlyWhileSwitchedOn) {
  Compose({});
  Vibration().Vibrate(HapticType::Success);  // not allowed until told
  Settings().Bootstrap();
  Vibration().Vibrate(HapticType::LightImpact);
  Settings().SetVibrationStatus(false);
  Vibration().Vibrate(HapticType::HeavyImpact);
  EXPECT_FALSE(Vibration().IsAvailable());
  EXPECT_EQ(Prefs().GetInt(Key("VIBRATION"), -1), 0);
  // Of the three calls only the middle one plays: the first comes before the bootstrap, the last
  // after the switch went off.
  EXPECT_EQ(HapticFeedback::Played(), std::vector<HapticType>{HapticType::LightImpact});
}

}  // namespace
