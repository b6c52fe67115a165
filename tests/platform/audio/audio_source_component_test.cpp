/*
 * Checks when an AudioSourceComponent starts and stops its sound as the object carrying it is
 * created, switched off and on, and destroyed. Spawn builds a template object, and the tests act
 * on the copy it instantiates into the engine's scene. The audio system renders to a loopback
 * device, so playback is judged by the component's state and by the number of active sources.
 */
#include "platform/audio/audio_source_component.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/game_object.h"
#include "support/test_engine.h"

namespace {

using Kiln::AudioClip;
using Kiln::AudioSource;
using Kiln::AudioSourceComponent;
using Kiln::GameObject;

constexpr int kRate = 22050;

// Members are destroyed in reverse order: the template first, then this reference to the audio
// system, and the engine with its scenes last.
class AudioSourceComponentTest : public ::testing::Test {
 protected:
  // A template with a one-second clip, copied into the engine's persistent scene.
  GameObject& Spawn(bool playOnAwake) {
    auto prototype = GameObject::CreateTemplate("Sound");
    AudioSource source(_system);
    // 22050 frames of 2 bytes each make the 44100 bytes of one second.
    source.SetClip(std::make_shared<AudioClip>("silence", 1, 16, kRate, std::vector<uint8_t>(kRate * 2, 0)));
    source.SetPlayOnAwake(playOnAwake);
    prototype->AddComponent<AudioSourceComponent>(source);
    // The member keeps the template alive after Spawn returns, so a test can still inspect it. A
    // second Spawn replaces it.
    _template = std::move(prototype);
    return GameObject::Instantiate(*_template, _engine->Scenes().PersistentScene());
  }
  // The object must carry the component, since the pointer is dereferenced at once.
  static AudioSourceComponent& SoundOf(GameObject& object) { return *object.GetComponent<AudioSourceComponent>(); }

  TestSupport::TestEngine _engine;
  std::shared_ptr<Kiln::AudioSystem> _system =
      std::make_shared<Kiln::AudioSystem>(Kiln::AudioDevice::OpenLoopback(kRate));
  std::unique_ptr<GameObject> _template;
};

TEST_F(AudioSourceComponentTest, ACopyPlaysOnAwakeAndTheTemplateStaysQuiet) {
  ASSERT_TRUE(_system->Device().IsAvailable());
  GameObject& object = Spawn(true);
  // No frame has run since Instantiate, so playback must have begun within that call.
  EXPECT_TRUE(SoundOf(object).IsPlaying());
  EXPECT_TRUE(SoundOf(object).HasBeenPlayed());
  EXPECT_FALSE(SoundOf(*_template).IsPlaying());
  EXPECT_EQ(_system->ActiveSourceCount(), 1);
}

TEST_F(AudioSourceComponentTest, WithoutPlayOnAwakeItWaitsForPlay) {
  GameObject& object = Spawn(false);
  EXPECT_FALSE(SoundOf(object).IsPlaying());
  EXPECT_FALSE(SoundOf(object).HasBeenPlayed());
  SoundOf(object).Play();
  EXPECT_TRUE(SoundOf(object).IsPlaying());
}

TEST_F(AudioSourceComponentTest, DisablingStopsAndEnablingPlaysOnAwakeAgain) {
  GameObject& object = Spawn(true);
  object.SetActive(false);
  EXPECT_FALSE(SoundOf(object).IsPlaying());
  // Disabling clears this flag as well as stopping the sound, so the object counts as unplayed
  // when it is enabled again.
  EXPECT_FALSE(SoundOf(object).HasBeenPlayed());
  object.SetActive(true);
  EXPECT_TRUE(SoundOf(object).IsPlaying());
}

TEST_F(AudioSourceComponentTest, DestroyingTheObjectGivesItsVoiceBack) {
  GameObject::Destroy(Spawn(true));
  // The count is read after a full frame, so the voice need not be back the moment Destroy
  // returns.
  _engine->RunFrame();
  EXPECT_EQ(_system->ActiveSourceCount(), 0);
}

}  // namespace
