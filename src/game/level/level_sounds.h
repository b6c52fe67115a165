#pragma once

#include <memory>

#include "game/level/level.h"
#include "platform/di/lifecycle_hooks.h"
#include "platform/di/signal_bus.h"
#include "services/audio/audio_service_interface.h"

namespace App::Level {

// The level's moments heard: every launch, then a jingle for a won level or a sting for a lost
// one when it is first decided.
class LevelSounds : public Kiln::ITickable, public Kiln::ILateDisposable {
 public:
  LevelSounds(std::shared_ptr<Services::Audio::IAudioService> audioService, std::shared_ptr<Kiln::SignalBus> signalBus,
              std::shared_ptr<Level> level, int32_t explosiveBalls);

  void Tick() override;
  void LateDispose() override;

 private:
  void Play(Services::Audio::AudioSourceType type);

  std::shared_ptr<Services::Audio::IAudioService> _audioService;
  std::shared_ptr<Level> _level;
  int32_t _explosiveBalls;
  bool _decisionHeard = false;
  Kiln::Subscription _launchSubscription;
};

}  // namespace App::Level
