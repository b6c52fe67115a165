#pragma once

#include <array>
#include <memory>

#include "platform/core/vector_math.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"
#include "services/audio/audio_service_interface.h"

namespace UI::Modals {

// Pops a modal's earned stars in one after another, each with the star sound: a star appears
// swollen and settles to its size.
class StarPops : public Kiln::ComponentOf<StarPops> {
 public:
  static constexpr float kFirstDelay = 0.35f;
  static constexpr float kInterval = 0.3f;
  static constexpr float kSettleSeconds = 0.2f;
  static constexpr float kSwell = 1.35f;

  StarPops() = default;
  explicit StarPops(std::array<Kiln::Image*, 3> stars) : _stars(stars) {}

  // Hides the first `count` stars and pops them in from now on.
  void Play(int count);
  // Stars popped so far in the current play.
  int Popped() const { return _popped; }

  // Takes the audio service (a scene without one pops silently).
  void Construct(Kiln::Container& container) override;
  void Update() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

 private:
  void SetScale(int star, float scale);

  std::array<Kiln::Image*, 3> _stars{};
  std::array<Kiln::Vec2, 3> _sizes{};
  bool _sized = false;
  std::shared_ptr<Services::Audio::IAudioService> _audioService;
  int _count = 0;
  int _popped = 0;
  float _time = 0.0f;
};

}  // namespace UI::Modals
