#pragma once

#include <memory>

#include "game/level/template_factory.h"
#include "platform/di/signal_bus.h"
#include "platform/scene/component.h"

namespace App::Level {

// A ball sitting on a platform that bursts when a ball (an object on the layer "Balls") hits it
// and announces the burst with BallExplodedSignal at the position of the ball that hit it.
class ExplosiveBall : public Kiln::ComponentOf<ExplosiveBall> {
 public:
  using Factory = TemplateFactory<ExplosiveBall>;
  static constexpr const char* kBallsLayerName = "Balls";

  void Construct(Kiln::Container& container) override;
  void OnCollisionEnter2D(const Kiln::Collision2D& collision) override;

 private:
  std::shared_ptr<Kiln::SignalBus> _signalBus;
};

}  // namespace App::Level
