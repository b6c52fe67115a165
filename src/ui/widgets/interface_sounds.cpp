/*
 * Subscribes to the clicks of all buttons at once, so single buttons need no wiring for their
 * sound; without an audio service it does not subscribe at all.
 */
#include "ui/widgets/interface_sounds.h"

#include "platform/audio/audio_source_component.h"
#include "platform/di/container.h"
#include "platform/ui/button.h"

namespace UI::Widgets {

void InterfaceSounds::Construct(Kiln::Container& container) {
  _audioService = container.TryResolve<Services::Audio::IAudioService>();
}

void InterfaceSounds::Start() {
  if (!_audioService) return;
  _clicks = Kiln::Button::OnAnyClick([this](Kiln::Button&) {
    if (auto* source = _audioService->GetSource(Services::Audio::AudioSourceType::InterfaceTap)) source->Play();
  });
}

// Ends the callback, which uses this, before the component is gone.
void InterfaceSounds::OnDestroy() { _clicks.Reset(); }

}  // namespace UI::Widgets
