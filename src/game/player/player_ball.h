#pragma once

#include <memory>

#include "game/level_clock.h"
#include "platform/core/vector_math.h"
#include "platform/scene/component.h"

namespace Kiln {
class Rigidbody2D;
class SignalBus;
}  // namespace Kiln

namespace App::Player {

class Trajectory;

// The ball the player launches by dragging back from a touch and releasing: the impulse points
// from the finger back to where the touch began and grows by `pushForce` per world unit of drag.
// It waits kinematic until the first release; every release applies the last computed force and
// fires PlayerBallStartMoveSignal. Needs a Rigidbody2D and a Trajectory on its object and the
// level scene's signal bus (Construct). While the level is paused it reads no touch.
class PlayerBall : public Kiln::ComponentOf<PlayerBall> {
 public:
  float PushForce() const { return _pushForce; }
  void SetPushForce(float pushForce) { _pushForce = pushForce; }
  // The impulse of the next release.
  Kiln::Vec2 Force() const { return _force; }

  void Construct(Kiln::Container& container) override;
  void Start() override;
  void Update() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

 private:
  void Launch();

  Kiln::Rigidbody2D* _rigidBody = nullptr;
  Trajectory* _trajectory = nullptr;
  float _pushForce = 4.0f;
  Kiln::Vec2 _startPoint;
  Kiln::Vec2 _endPoint;
  Kiln::Vec2 _direction;
  Kiln::Vec2 _force;
  float _distance = 0.0f;
  // The current touch began on the game (not on the interface) while this ball was there.
  bool _aiming = false;
  std::shared_ptr<Kiln::SignalBus> _signalBus;
  std::shared_ptr<Game::LevelClock> _clock;
};

}  // namespace App::Player
