/*
 * Checks the audio service on a test engine: levels reaching the mixer in decibels, sources copied
 * from configured templates, and the release of those copies. The copies live under one container
 * object, so its child count tells which are still alive. Time moves only when a test asks: Render
 * carries a playing clip forward, and the next RunFrame removes a source whose clip has ended. The
 * last test leaves the fixture aside and plays the shipped configuration on an engine without a
 * sound device.
 */
#include "services/audio/audio_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/scene/game_object.h"
#include "services_fixture.h"
#include "support/log_capture.h"

namespace {

using Kiln::AudioSourceComponent;
using Kiln::GameObject;
using Services::Audio::AudioSourceType;
using ServicesTest::ServicesFixture;

class AudioServiceTest : public ServicesFixture {};

// A level as a caller passes it, with the mixer value it must produce.
struct LevelCase {
  float level;
  float dB;
};

class AudioLevelTest : public ServicesFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(AudioLevelTest, LevelsAreClampedAndMappedOntoMinus80To0Decibels) {
  Compose({});
  Audio().SetMusicLevel(GetParam().level);
  Audio().SetSFXLevel(GetParam().level);
  // The expected values fit dB = 80 * level - 80 after clamping the level to 0..1: 0.5 gives -40,
  // 2.5 counts as 1 and gives 0, and -1 counts as 0 and gives -80.
  EXPECT_FLOAT_EQ(MixerDb("musicVol"), GetParam().dB);
  EXPECT_FLOAT_EQ(MixerDb("sfxVol"), GetParam().dB);
}

INSTANTIATE_TEST_SUITE_P(Levels, AudioLevelTest,
                         ::testing::Values(LevelCase{2.5f, 0.0f}, LevelCase{1.0f, 0.0f}, LevelCase{0.5f, -40.0f},
                                           LevelCase{0.0f, -80.0f}, LevelCase{-1.0f, -80.0f}));

TEST_F(AudioServiceTest, ALevelThatIsNotANumberIsRefused) {
  Compose({});
  Audio().SetMusicLevel(0.5f);
  // NaN compares false with both bounds, so an ordinary clamp could let it through to the mixer.
  // It has to be refused before anything changes, which is why the music stays at -40.
  EXPECT_THROW(Audio().SetMusicLevel(std::nanf("")), std::invalid_argument);
  EXPECT_FLOAT_EQ(MixerDb("musicVol"), -40.0f);
}

TEST_F(AudioServiceTest, GetSourceCopiesTheFirstItemOfTheKindUnderTheSourcesContainer) {
  // The two explosions differ only in volume, so 0.5 rather than 0.75 shows below that the first
  // one was copied.
  Compose({Item(AudioSourceType::WaterSplash1, 0.25f), Item(AudioSourceType::BallExplosion0, 0.5f),
           Item(AudioSourceType::BallExplosion0, 0.75f)});
  AudioSourceComponent* first = Audio().GetSource(AudioSourceType::BallExplosion0);
  AudioSourceComponent* second = Audio().GetSource(AudioSourceType::BallExplosion0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_FLOAT_EQ(first->Source().Volume(), 0.5f);
  EXPECT_EQ(first->Owner().Name(), "BallExplosion0");
  EXPECT_EQ(first->GetTransform().Parent(), &SourcesContainer());
  EXPECT_FALSE(first->IsPlaying());  // ready to play, not playing

  // A kind that is not configured gives null and leaves nothing behind: the container still holds
  // just the two copies made above.
  EXPECT_EQ(Audio().GetSource(AudioSourceType::WaterSplash0), nullptr);
  EXPECT_EQ(SourcesContainer().ChildCount(), 2);
}

TEST_F(AudioServiceTest, AKindWhoseTemplateIsMissingHasNoSource) {
  // The first item of the kind decides even when its template is null; the usable second one is
  // not taken as a fallback.
  Compose(
      {Configs::AudioSourceItem{AudioSourceType::WaterSplash2, nullptr}, Item(AudioSourceType::WaterSplash2, 1.0f)});
  EXPECT_EQ(Audio().GetSource(AudioSourceType::WaterSplash2), nullptr);
}

TEST_F(AudioServiceTest, PlayedSourcesAreReleasedOnceTheirClipHasEnded) {
  Compose({Item(AudioSourceType::WaterSplash0, 1.0f, 0.1f)});
  AudioSourceComponent* played = Audio().GetSource(AudioSourceType::WaterSplash0);
  AudioSourceComponent* waiting = Audio().GetSource(AudioSourceType::WaterSplash0);
  played->Play();
  ASSERT_TRUE(played->IsPlaying());

  // The clip lasts 0.1 s, so after 0.05 s it is still playing and the frame must keep both
  // sources.
  Render(0.05f);
  _engine->RunFrame();
  EXPECT_EQ(SourcesContainer().ChildCount(), 2);

  // Now 0.05 + 0.1 = 0.15 s have been rendered, which is past the end of the clip.
  Render(0.1f);
  _engine->RunFrame();
  ASSERT_EQ(SourcesContainer().ChildCount(), 1);
  // The survivor is the source that was never played. Not playing is therefore not enough for
  // release, and a caller may hold a fresh source over several frames before starting it.
  EXPECT_EQ(&SourcesContainer().GetChild(0), &waiting->GetTransform());
}

TEST_F(AudioServiceTest, ReleaseSourceDestroysTheSourceAtTheEndOfTheFrame) {
  Compose({Item(AudioSourceType::WaterSplash0, 1.0f, 1.0f)});
  AudioSourceComponent* source = Audio().GetSource(AudioSourceType::WaterSplash0);
  source->Play();
  // No audio has been rendered and the clip is 1 s long, so the source goes because of this call
  // and not because it ended.
  Audio().ReleaseSource(*source);
  _engine->RunFrame();
  EXPECT_EQ(SourcesContainer().ChildCount(), 0);
  EXPECT_EQ(_audio->ActiveSourceCount(), 0);
}

TEST_F(AudioServiceTest, TheMusicStartsWithTheServiceAndOutlivesSceneLoads) {
  _engine->Scenes().RegisterScene(
      "First", 0, [](Kiln::Scene& scene, Kiln::Container&) { GameObject::Create("Thing", scene); });
  _engine->Scenes().RegisterScene("Second", 1, [](Kiln::Scene&, Kiln::Container&) {});
  _engine->Scenes().LoadSceneAsync("First", Kiln::LoadSceneMode::Single);
  _engine->RunFrame();
  Compose({Item(AudioSourceType::WaterSplash0, 1.0f, 1.0f)}, Music());
  Audio().GetSource(AudioSourceType::WaterSplash0);

  _engine->Scenes().LoadSceneAsync("Second", Kiln::LoadSceneMode::Single);
  _engine->RunFrame();
  // Proves that the first scene was really unloaded; otherwise the surviving sources would show
  // nothing.
  ASSERT_EQ(GameObject::Find("Thing"), nullptr);
  // The music was created along with the service and so is child 0; the splash requested before
  // the scene change is the other.
  ASSERT_EQ(SourcesContainer().ChildCount(), 2);
  const auto* music = SourcesContainer().GetChild(0).Owner().GetComponent<AudioSourceComponent>();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(music->Source().Loop());
  EXPECT_EQ(music->Source().Group(), Kiln::AudioMixerGroup::Music);
}

// The game's own configuration on the engine's audio, which runs silent without a device.
TEST(AudioServiceHeadlessTest, TheAuthoredSoundsPlayOnAHeadlessEngineWithoutErrors) {
  TestSupport::LogCapture log;
  TestSupport::TestEngine engine;
  Kiln::Container& container = engine->ProjectContainer();
  // The configuration has to be bound before the service is resolved, since the service is built
  // from it.
  container.BindInstance(
      Configs::AudioConfig::Load(CB_ASSETS_DIR "/configs/audio_config.json", CB_ASSETS_DIR, engine->Audio()));
  Services::Audio::AudioServiceInstaller::Install(container);
  auto audio = container.Resolve<Services::Audio::IAudioService>();
  // Values 0 to 10 are the seven splashes and the four explosions.
  for (int type = 0; type <= 10; ++type) {
    AudioSourceComponent* source = audio->GetSource(static_cast<AudioSourceType>(type));
    ASSERT_NE(source, nullptr) << type;
    // Stopping a source that has not been played must do no harm; the empty log below covers this
    // call as well.
    source->Stop();
    source->Source().SetVolume(0.5f);
    source->Source().SetPitch(1.5f);
    source->Play();
  }
  engine->Advance(0.5);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{});
  // Nothing plays without a device, so every played sound has ended and was released; the music stays.
  EXPECT_EQ(engine->Scenes().PersistentScene().FindRoot("AudioSourcesContainer")->GetTransform().ChildCount(), 1);
}

}  // namespace
