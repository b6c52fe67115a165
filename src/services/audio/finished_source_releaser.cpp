/*
 * Looks at the audio source on the same object at every update; HasBeenPlayed keeps one not yet
 * started from passing for finished.
 */
#include "services/audio/finished_source_releaser.h"

#include "platform/audio/audio_source_component.h"
#include "platform/scene/game_object.h"

namespace Services::Audio {

void FinishedSourceReleaser::Update() {
  const auto* source = Owner().GetComponent<Kiln::AudioSourceComponent>();
  if (source != nullptr && source->HasBeenPlayed() && !source->IsPlaying()) Kiln::GameObject::Destroy(Owner());
}

}  // namespace Services::Audio
