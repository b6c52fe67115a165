/*
 * Wires the audio, vibration and settings services together for tests and lets them hear the
 * result. A test builds clips and source templates, composes the services over them, then works
 * through the accessors, which resolve from the engine's container and so need composing first.
 * Templates, configuration and loopback device share one audio system, so a change made through a
 * service can be seen in the mixer's levels and in the rendered samples.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "configs/audio_config.h"
#include "services/audio/audio_service_installer.h"
#include "services/audio/audio_service_interface.h"
#include "services/settings/settings_service_installer.h"
#include "services/settings/settings_service_interface.h"
#include "services/vibration/vibration_service_installer.h"
#include "services/vibration/vibration_service_interface.h"
#include "support/test_engine.h"

namespace ServicesTest {

// Shared by the clips and the loopback device, so one second is 22050 samples for both.
constexpr int kRate = 22050;

// The three services composed in a test engine's project container as the application does, over
// an audio configuration made in the test and played on a loopback device (time moves only when
// the test renders samples).
class ServicesFixture : public ::testing::Test {
 protected:
  // A silent clip of `seconds`.
  static std::shared_ptr<Kiln::AudioClip> Clip(float seconds) {
    // Two bytes for each 16-bit mono sample: 0.1 s is 2205 samples, or 4410 zero bytes.
    return std::make_shared<Kiln::AudioClip>("clip", 1, 16, kRate,
                                                 std::vector<uint8_t>(static_cast<size_t>(seconds * kRate) * 2, 0));
  }
  // Builds a sound effect template named after its type. Play-on-awake is off, so the sound waits
  // to be asked for.
  Configs::AudioSourceItem Item(Services::Audio::AudioSourceType type, float volume, float seconds = 0.1f) {
    Kiln::AudioSource source(_audio);
    source.SetClip(Clip(seconds));
    source.SetGroup(Kiln::AudioMixerGroup::SFX);
    source.SetVolume(volume);
    source.SetPlayOnAwake(false);
    return {type, Configs::AudioConfig::MakeTemplate(Services::Audio::AudioSourceTypeName(type), source)};
  }
  // An audible clip of `seconds`: a square wave at a quarter of full scale.
  static std::shared_ptr<Kiln::AudioClip> Loud(float seconds) {
    std::vector<uint8_t> data(static_cast<size_t>(seconds * kRate) * 2, 0);
    // Samples are little-endian and only the high byte is set: 0x2000 is 8192 and 0xE000 is -8192.
    // The sign flips every 25 samples, a period of 50, which gives 441 Hz.
    for (size_t i = 0; i < data.size(); i += 2) data[i + 1] = (i / 2) % 50 < 25 ? 0x20 : 0xE0;
    return std::make_shared<Kiln::AudioClip>("loud", 1, 16, kRate, std::move(data));
  }
  // The looping background music, audible.
  std::shared_ptr<const Kiln::GameObject> Music() {
    Kiln::AudioSource source(_audio);
    source.SetClip(Loud(1.0f));
    source.SetGroup(Kiln::AudioMixerGroup::Music);
    source.SetLoop(true);
    return Configs::AudioConfig::MakeTemplate("Music", source);
  }

  void Compose(std::vector<Configs::AudioSourceItem> items,
               std::shared_ptr<const Kiln::GameObject> music = nullptr) {
    ComposeWith(std::make_shared<Configs::AudioConfig>(_audio, std::move(items), std::move(music)));
  }
  // Everything is bound before ResolveEager makes the eager services. The audio service starts the
  // music at that point, but the stored switches are not applied until Settings().Bootstrap().
  void ComposeWith(std::shared_ptr<Configs::AudioConfig> config) {
    Kiln::Container& container = _engine->ProjectContainer();
    container.BindInstance(std::move(config));
    Services::Vibration::VibrationServiceInstaller::Install(container);
    Services::Audio::AudioServiceInstaller::Install(container);
    Services::Settings::SettingsServiceInstaller::Install(container);
    container.ResolveEager();
    container.Initialize();
  }

  Services::Audio::IAudioService& Audio() {
    return *_engine->ProjectContainer().Resolve<Services::Audio::IAudioService>();
  }
  Services::Settings::ISettingsService& Settings() {
    return *_engine->ProjectContainer().Resolve<Services::Settings::ISettingsService>();
  }
  Services::Vibration::IVibrationService& Vibration() {
    return *_engine->ProjectContainer().Resolve<Services::Vibration::IVibrationService>();
  }
  float MixerDb(const std::string& parameter) {
    // Starts at a level that is neither 0 (on) nor -80 (off), so a failed lookup cannot pass for
    // either.
    float dB = 1.0f;
    EXPECT_TRUE(_audio->Mixer().GetFloat(parameter, dB));
    return dB;
  }
  Kiln::Transform& SourcesContainer() {
    Kiln::GameObject* found = _engine->Scenes().PersistentScene().FindRoot("AudioSourcesContainer");
    EXPECT_NE(found, nullptr);
    return found->GetTransform();
  }
  // Seconds become whole samples: 0.02 s is 441.
  void Render(float seconds) { _audio->Device().RenderSamples(static_cast<int>(seconds * kRate), _rendered); }
  // Whether the last Render gave sound. OpenAL dithers its output, so silence has samples of ±1.
  bool Audible() const {
    // False as well when nothing has been rendered yet.
    return std::any_of(_rendered.begin(), _rendered.end(), [](int16_t sample) { return std::abs(sample) > 1; });
  }

  // Members are destroyed in reverse order: the fixture gives up its own hold on the audio system
  // before the engine goes.
  TestSupport::TestEngine _engine;
  std::shared_ptr<Kiln::AudioSystem> _audio =
      std::make_shared<Kiln::AudioSystem>(Kiln::AudioDevice::OpenLoopback(kRate));
  std::vector<int16_t> _rendered;
};

}  // namespace ServicesTest
