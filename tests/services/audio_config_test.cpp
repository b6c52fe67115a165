/*
 * Checks how an audio configuration is loaded from JSON: what the shipped file yields, how a clip
 * that cannot be loaded is tolerated, and which mistakes stop the load with a ConfigError. Inline
 * cases are written to a temporary file and read back with clips resolved against the real assets
 * directory, so a case can name a real clip or a missing one. The malformed cases come from a
 * table whose helper wraps one sound's members in an otherwise valid document. Log capture tells a
 * problem that was only logged from one that was thrown.
 */
#include "configs/audio_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "configs/config_error.h"
#include "platform/audio/audio_source_component.h"
#include "services/audio/audio_service_interface.h"
#include "services_fixture.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using Kiln::AudioMixerGroup;
using Kiln::AudioSourceComponent;
using Services::Audio::AudioSourceType;

const std::filesystem::path kAssets = CB_ASSETS_DIR;

// The component is dereferenced unchecked, so the prototype must carry an AudioSourceComponent;
// the reference returned is only good while that component lives.
const Kiln::AudioSource& SourceOf(const Kiln::GameObject& prototype) {
  return prototype.GetComponent<AudioSourceComponent>()->Source();
}

class AudioConfigTest : public ServicesTest::ServicesFixture {
 protected:
  // Writes `text` as a configuration whose clips are looked up in the game's assets.
  std::shared_ptr<Configs::AudioConfig> LoadText(const std::string& text) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(File()) << text;
    return Configs::AudioConfig::Load(File(), kAssets, _audio);
  }
  std::filesystem::path File() const { return _dir.Path() / "audio_config.json"; }

  TestSupport::TempDir _dir;
};

TEST_F(AudioConfigTest, TheAuthoredConfigurationHasOneSoundPerKindAndLoopingMusic) {
  TestSupport::LogCapture log;
  auto config = Configs::AudioConfig::Load(kAssets / "configs" / "audio_config.json", kAssets, _audio);
  // Sixteen is 7 splashes, 4 explosions and 5 single sounds. The loop below indexes the list by
  // the enum's value, so a shorter list has to end the test here.
  ASSERT_EQ(config->AudioSources().size(), 16u);
  // Every kind, the interface's and the level's moments too, plays through the effects' volume.
  for (int type = 0; type <= static_cast<int>(AudioSourceType::StarPop); ++type) {
    const Configs::AudioSourceItem& item = config->AudioSources()[static_cast<size_t>(type)];
    EXPECT_EQ(item.type, static_cast<AudioSourceType>(type));
    ASSERT_NE(item.audioSource, nullptr);
    const Kiln::AudioSource& source = SourceOf(*item.audioSource);
    EXPECT_EQ(source.Group(), AudioMixerGroup::SFX);
    EXPECT_FALSE(source.Loop());
    EXPECT_FALSE(source.PlayOnAwake());
    ASSERT_NE(source.Clip(), nullptr);
  }
  // WaterSplash0 to WaterSplash6 take positions 0 to 6, which makes 7 the first explosion.
  EXPECT_EQ(SourceOf(*config->AudioSources()[7].audioSource).Clip()->Name(), "explosion_0");
  ASSERT_NE(config->Music(), nullptr);
  const Kiln::AudioSource& music = SourceOf(*config->Music());
  EXPECT_EQ(music.Clip()->Name(), "music");
  EXPECT_EQ(music.Group(), AudioMixerGroup::Music);
  EXPECT_TRUE(music.Loop());
  EXPECT_TRUE(music.PlayOnAwake());
  // Addresses are compared: the configuration has to hand out the very mixer of the audio object
  // given to Load, not another with equal settings.
  EXPECT_EQ(&config->MasterMixer(), &_audio->Mixer());
  EXPECT_TRUE(log.Lines().empty());
}

// A valid music member without surrounding braces, shared by the cases so that the part under test
// is the only thing wrong.
constexpr const char* kMusic =
    R"("music": {"clip": "audio/music.wav", "group": "Music", "volume": 1, "pitch": 1, "loop": true})";

TEST_F(AudioConfigTest, AMissingClipIsLoggedAndItsKindIsSilent) {
  TestSupport::LogCapture log;
  auto config = LoadText(std::string("{") + kMusic + R"(, "audioSources": [
    {"type": "WaterSplash3", "clip": "audio/missing.wav", "group": "SFX", "volume": 1, "pitch": 1, "loop": false},
    {"type": "WaterSplash4", "clip": "audio/splash_4.wav", "group": "SFX", "volume": 1, "pitch": 1, "loop": false}]})");
  ASSERT_EQ(log.Lines().size(), 1u);
  const std::string& line = log.Lines()[0];
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. It stops at the open bracket because the reason that follows is checked separately.
  EXPECT_EQ(
      line.rfind("[error] " + File().string() + ": clip \"audio/missing.wav\" of WaterSplash3 cannot be loaded (", 0),
      0u)
      << line;
  EXPECT_NE(line.find("file not found"), std::string::npos) << line;

  // The load went through in spite of the missing clip. The service built on it answers null for
  // that one kind, while its neighbour in the list still gets a source.
  ComposeWith(config);
  EXPECT_EQ(Audio().GetSource(AudioSourceType::WaterSplash3), nullptr);
  EXPECT_NE(Audio().GetSource(AudioSourceType::WaterSplash4), nullptr);
}

// One row of the table: a whole document and the start of the message it must cause.
struct Malformed {
  std::string text;
  std::string error;  // how the message goes on after "<file>: "
};

class MalformedAudioConfigTest : public AudioConfigTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedAudioConfigTest, IsAnErrorNamingTheFileAndTheMember) {
  TestSupport::LogCapture log;
  try {
    // The result is dropped because the load has to throw; if it returns, FAIL() ends the test as
    // failed.
    LoadText(GetParam().text);
    FAIL() << "expected a ConfigError";
  } catch (const Configs::ConfigError& error) {
    const std::string expected = File().string() + ": " + GetParam().error;
    // Only the beginning is compared, since some messages go on with details such as the parser's
    // own words after "not valid JSON (". A message shorter than expected gives a plain mismatch,
    // because substr stops at the end of the string.
    EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected) << error.what();
  }
  // Many cases name a clip that does not exist, yet the log stays empty: a malformed member is
  // reported by the exception alone, with no missing-clip line before it.
  EXPECT_TRUE(log.Lines().empty());
}

// A file with one sound whose members are `members`.
std::string WithSource(const std::string& members) {
  return std::string("{") + kMusic + ", \"audioSources\": [{" + members + "}]}";
}

// The quote opened before audioSources is left open, and each case finishes it: kWhere + "pitch\":
// ..." becomes member "audioSources[0].pitch": ...
const std::string kWhere = "member \"audioSources[0].";
// This piece and kClip end in a comma while kRest does not, so kRest or another closing member has
// to come last for the JSON to parse.
const std::string kKind = R"("type": "WaterSplash0", )";
const std::string kClip = R"("clip": "audio/missing.wav", )";
const std::string kRest = R"("volume": 1, "pitch": 1, "loop": false)";

// Each row breaks one rule and keeps the rest valid. Three clip paths leave the assets directory
// in different ways: by leading parent steps, by an absolute path, and by "audio/../../x.wav",
// which goes one folder down and two up. The row with "volum" also has a correct volume, so the
// unknown name is its only mistake.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedAudioConfigTest,
    ::testing::Values(
        Malformed{"{", "not valid JSON ("}, Malformed{R"({"audioSources": []})", "member \"music\" is missing"},
        Malformed{R"({"music": 3, "audioSources": []})", "member \"music\": expected an object, found an integer"},
        Malformed{std::string("{") + kMusic + R"(, "audioSources": {}})",
                  "member \"audioSources\": expected an array, found an object"},
        Malformed{WithSource(R"("type": "Splash", )" + kClip + R"("group": "SFX", )" + kRest),
                  kWhere + "type\": expected a kind of sound (WaterSplash0..WaterSplash6, "
                           "BallExplosion0..BallExplosion3, InterfaceTap, Launch, WinJingle, LoseSting, StarPop), found \"Splash\""},
        Malformed{WithSource(kKind + R"("clip": 5, "group": "SFX", )" + kRest),
                  kWhere + "clip\": expected a string, found an integer"},
        Malformed{WithSource(kKind + kClip + R"("group": "Voice", )" + kRest),
                  kWhere + "group\": expected \"Music\" or \"SFX\", found \"Voice\""},
        Malformed{WithSource(kKind + kClip + R"("group": "SFX", "volume": 1.5, "pitch": 1, "loop": false)"),
                  kWhere + "volume\": expected a volume within 0..1, found 1.5"},
        Malformed{WithSource(kKind + kClip + R"("group": "SFX", "volume": 1, "pitch": 0, "loop": false)"),
                  kWhere + "pitch\": expected a pitch above 0, found 0"},
        Malformed{WithSource(kKind + R"("clip": "../../../etc/passwd", "group": "SFX", )" + kRest),
                  kWhere + "clip\": expected a path under " + kAssets.string()},
        Malformed{WithSource(kKind + R"("clip": "/etc/passwd", "group": "SFX", )" + kRest),
                  kWhere + "clip\": expected a path under " + kAssets.string()},
        Malformed{WithSource(kKind + R"("clip": "audio/../../x.wav", "group": "SFX", )" + kRest),
                  kWhere + "clip\": expected a path under " + kAssets.string()},
        Malformed{WithSource(kKind + kClip + R"("group": "SFX", "volume": 1, "pitch": 1, "loop": "yes")"),
                  kWhere + "loop\": expected true or false, found \"yes\""},
        Malformed{WithSource(kKind + kClip + R"("group": "SFX", "volume": 1, "pitch": 1)"),
                  kWhere + "loop\" is missing"},
        Malformed{WithSource(kKind + kClip + R"("group": "SFX", "volum": 1, )" + kRest),
                  kWhere + "volum\" is not known"}));

}  // namespace
