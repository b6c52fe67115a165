/*
 * Plays the launch sound from a signal and the result sound by polling the level in Tick. The
 * launch callback captures this, and LateDispose ends its subscription.
 */
#include "game/level/level_sounds.h"

#include "game/player/level_signals.h"
#include "platform/audio/audio_source_component.h"

namespace App::Level {

using Services::Audio::AudioSourceType;

LevelSounds::LevelSounds(std::shared_ptr<Services::Audio::IAudioService> audioService,
                         std::shared_ptr<Kiln::SignalBus> signalBus, std::shared_ptr<Level> level, int32_t explosiveBalls)
    : _audioService(std::move(audioService)), _level(std::move(level)), _explosiveBalls(explosiveBalls) {
  _launchSubscription =
      signalBus->Subscribe<PlayerBallStartMoveSignal>([this](const auto&) { Play(AudioSourceType::Launch); });
}

void LevelSounds::Tick() {
  // The flag latches on the first decided tick, so the result sounds once however long the level
  // stays decided.
  if (_decisionHeard || !_level->IsDecided()) return;
  _decisionHeard = true;
  // With 5 explosive balls, 4 burst gives the sting and 5 the jingle.
  Play(_level->ExplodedBallsCount() < _explosiveBalls ? AudioSourceType::LoseSting : AudioSourceType::WinJingle);
}

void LevelSounds::Play(AudioSourceType type) {
  // A type without a source stays silent.
  if (auto* source = _audioService->GetSource(type)) source->Play();
}

void LevelSounds::LateDispose() { _launchSubscription.Reset(); }

}  // namespace App::Level
