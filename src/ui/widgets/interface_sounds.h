#pragma once

#include <memory>

#include "platform/core/subscription.h"
#include "platform/scene/component.h"
#include "services/audio/audio_service_interface.h"

namespace UI::Widgets {

// Plays the interface's tap sound on every click of a button while its scene is loaded.
class InterfaceSounds : public Kiln::ComponentOf<InterfaceSounds> {
 public:
  InterfaceSounds() = default;
  // The subscription starts afresh with the copy's own start-up.
  InterfaceSounds(const InterfaceSounds& other) : Kiln::ComponentOf<InterfaceSounds>(other) {}
  InterfaceSounds& operator=(const InterfaceSounds&) = delete;

  // Takes the audio service; a scene without one plays nothing.
  void Construct(Kiln::Container& container) override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<Services::Audio::IAudioService> _audioService;
  Kiln::Subscription _clicks;
};

}  // namespace UI::Widgets
