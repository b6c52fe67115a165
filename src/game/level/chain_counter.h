#pragma once

#include <memory>

#include "game/level/camera_shake.h"
#include "game/level_clock.h"
#include "platform/core/subscription.h"
#include "platform/scene/component.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/vibration/vibration_service_interface.h"

namespace App::Level {

// Pops a small counter in the level's interface at every burst: "+1" for a burst on its own,
// "Chain xN" while bursts follow each other within kChainSeconds. A chain of kShakeChain bursts
// (and every further kShakeChain) shakes the camera's view, unless vibration is switched off.
// Runs on the level's clock.
class ChainCounter : public Kiln::ComponentOf<ChainCounter> {
 public:
  static constexpr float kChainSeconds = 0.8f;
  static constexpr int kShakeChain = 5;
  static constexpr float kPopSeconds = 0.9f;
  static constexpr float kRise = 50.0f;
  static constexpr float kShakeSeconds = 0.35f;
  static constexpr float kShakeAmplitude = 0.18f;

  struct Layout {
    Kiln::Text* text = nullptr;
    Kiln::CanvasGroup* group = nullptr;
    CameraShake* shake = nullptr;
  };

  ChainCounter() = default;
  explicit ChainCounter(Layout layout) : _layout(layout) {}
  // The level state and the subscription start afresh with the copy's own Construct.
  ChainCounter(const ChainCounter& other) : Kiln::ComponentOf<ChainCounter>(other), _layout(other._layout) {}
  ChainCounter& operator=(const ChainCounter&) = delete;

  int Chain() const { return _chain; }
  const Layout& GetLayout() const { return _layout; }

  // Takes the level scene's signal bus, its clock and the vibration service.
  void Construct(Kiln::Container& container) override;
  void Start() override;
  void Update() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

 private:
  void HandleBurst();

  Layout _layout;
  std::shared_ptr<Game::LevelClock> _clock;
  std::shared_ptr<Services::Vibration::IVibrationService> _vibration;
  Kiln::Subscription _subscription;
  Kiln::Vec2 _rest;
  int _chain = 0;
  float _sinceBurst = 0.0f;
  float _pop = 0.0f;
};

}  // namespace App::Level
