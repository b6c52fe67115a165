#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "support/temp_folder.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/engine.h"
#include "configs/audio_config.h"
#include "services/audio/audio_service_installer.h"
#include "services/audio/audio_service_interface.h"

namespace {

using Services::Audio::AudioSourceType;

// An engine in a fresh temporary data folder with the audio service over the game's own
// configuration, played on a loopback device (real OpenAL sources, no sound card needed).
class BenchAudio {
 public:
  BenchAudio() {
    Kiln::EngineOptions options;
    options.dataDir = _folder.Path();
    _engine = std::make_unique<Kiln::Engine>(options);
    _audio = std::make_shared<Kiln::AudioSystem>(Kiln::AudioDevice::OpenLoopback(44100));
    Kiln::Container& container = _engine->ProjectContainer();
    container.BindInstance(
        Configs::AudioConfig::Load(CB_ASSETS_DIR "/configs/audio_config.json", CB_ASSETS_DIR, _audio));
    Services::Audio::AudioServiceInstaller::Install(container);
    _service = container.Resolve<Services::Audio::IAudioService>();
  }
  ~BenchAudio() {
    _service.reset();
    _engine.reset();
  }
  Services::Audio::IAudioService& Service() { return *_service; }
  // Removes the released sources, as the end of a frame does.
  void EndOfFrame() { _engine->Scenes().DestroyPendingObjects(); }

 private:
  BenchSupport::TempFolder _folder;
  std::unique_ptr<Kiln::Engine> _engine;
  std::shared_ptr<Kiln::AudioSystem> _audio;
  std::shared_ptr<Services::Audio::IAudioService> _service;
};

// A new source copied from its template under "AudioSourcesContainer", then released.
void BM_GetSource(benchmark::State& state) {
  BenchAudio audio;
  for (auto _ : state) {
    Kiln::AudioSourceComponent* source = audio.Service().GetSource(AudioSourceType::BallExplosion1);
    benchmark::DoNotOptimize(source);
    audio.Service().ReleaseSource(*source);
    audio.EndOfFrame();
  }
}
BENCHMARK(BM_GetSource);

// What a splash costs: get a source, stop it, set its volume and pitch, play it; then released.
void BM_GetSourceAndPlay(benchmark::State& state) {
  BenchAudio audio;
  for (auto _ : state) {
    Kiln::AudioSourceComponent* source = audio.Service().GetSource(AudioSourceType::WaterSplash3);
    source->Stop();
    source->Source().SetVolume(0.7f);
    source->Source().SetPitch(1.2f);
    source->Play();
    benchmark::DoNotOptimize(source->IsPlaying());
    audio.Service().ReleaseSource(*source);
    audio.EndOfFrame();
  }
}
BENCHMARK(BM_GetSourceAndPlay);

}  // namespace

BENCHMARK_MAIN();
