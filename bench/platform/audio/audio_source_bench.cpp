#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"

namespace {

using namespace Kiln;

std::shared_ptr<AudioClip> Silence(int frames) {
  return std::make_shared<AudioClip>("silence", 1, 16, 22050, std::vector<uint8_t>(static_cast<size_t>(frames) * 2, 0));
}

// What a splash or explosion costs: copy the template, play it, stop it.
void BM_CreatePlayStop(benchmark::State& state) {
  auto system = std::make_shared<AudioSystem>(AudioDevice::OpenLoopback(22050));
  AudioSource prototype(system);
  prototype.SetClip(Silence(22050));
  prototype.SetGroup(AudioMixerGroup::SFX);
  for (auto _ : state) {
    AudioSource source = prototype;
    source.Play();
    benchmark::DoNotOptimize(source.IsPlaying());
    source.Stop();
  }
}
BENCHMARK(BM_CreatePlayStop);

// Playing when every source is busy: one more source than the pool holds, played round robin,
// so every Play steals the oldest.
void BM_PlayWithFullPool(benchmark::State& state) {
  auto system = std::make_shared<AudioSystem>(AudioDevice::OpenLoopback(22050), static_cast<int>(state.range(0)));
  auto clip = Silence(22050);
  std::vector<AudioSource> playing(static_cast<size_t>(state.range(0)) + 1, AudioSource(system));
  for (AudioSource& source : playing) {
    source.SetClip(clip);
    source.Play();
  }
  size_t next = 0;
  for (auto _ : state) {
    playing[next].Play();
    next = (next + 1) % playing.size();
  }
}
BENCHMARK(BM_PlayWithFullPool)->Arg(32)->Arg(255);

// Changing a mixer parameter re-applies the gain of every playing source.
void BM_MixerChangeWithPlayingSources(benchmark::State& state) {
  auto system = std::make_shared<AudioSystem>(AudioDevice::OpenLoopback(22050));
  auto clip = Silence(22050);
  std::vector<AudioSource> playing(static_cast<size_t>(state.range(0)), AudioSource(system));
  for (AudioSource& source : playing) {
    source.SetClip(clip);
    source.Play();
  }
  float dB = 0.0f;
  for (auto _ : state) {
    dB = dB < -60.0f ? 0.0f : dB - 1.0f;
    system->Mixer().SetFloat("sfxVol", dB);
  }
}
BENCHMARK(BM_MixerChangeWithPlayingSources)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
