/*
 * Turns one touch into a launch: the press sets the start point, the drag computes the force and
 * previews it with the dots, and the release applies it to the body. Start looks up the body and
 * the trajectory on the same object; Update steps through the touch phases and calls Launch. The
 * aiming flag ties the phases together, so a move or a release counts only after an accepted
 * press.
 */
#include "game/player/player_ball.h"

#include "game/player/level_signals.h"
#include "game/player/trajectory.h"
#include "platform/core/log.h"
#include "platform/di/container.h"
#include "platform/di/signal_bus.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/ui/event_system.h"

namespace App::Player {

using Kiln::TouchPhase;
using Kiln::Vec2;
using Kiln::Vec3;

void PlayerBall::Construct(Kiln::Container& container) {
  _signalBus = container.Resolve<Kiln::SignalBus>();
  _clock = container.TryResolve<Game::LevelClock>();
}

void PlayerBall::Start() {
  _trajectory = Owner().GetComponent<Trajectory>();
  _rigidBody = Owner().GetComponent<Kiln::Rigidbody2D>();
  if (!_trajectory || !_rigidBody) {
    Kiln::Log::Error("PlayerBall on \"" + Owner().Name() + "\" needs a Rigidbody2D and a Trajectory on its object");
  }
  // A kinematic body is not moved by gravity or forces, so the ball hangs in place until Launch
  // makes it dynamic.
  if (_rigidBody) _rigidBody->SetBodyType(Kiln::BodyType::Kinematic);
}

void PlayerBall::RemapReferences(const Kiln::CloneMap& map) {
  _rigidBody = map.Map(_rigidBody);
  _trajectory = map.Map(_trajectory);
}

void PlayerBall::Update() {
  if (_clock && _clock->IsPaused()) {
    // A drag under way when the level paused ends without a launch.
    if (_aiming && _trajectory) _trajectory->Hide();
    _aiming = false;
    return;
  }
  const Kiln::Input& input = Kiln::Input::Current();
  if (input.TouchCount() == 0) return;
  const Kiln::Camera* camera = Kiln::Camera::Main();
  if (!camera) return;
  // Only the first touch is read; further fingers have no effect on the aim.
  const Kiln::Touch& touch = input.GetTouch(0);
  const Vec2 worldPoint = camera->ScreenToWorldPoint(Vec3(touch.position, 0.0f)).XY();

  switch (touch.phase) {
    case TouchPhase::Began:
      // A press on the interface (a button, an open modal) is no aim.
      _aiming = !(Kiln::EventSystem::HasCurrent() &&
                  Kiln::EventSystem::Current().Raycast(touch.position) != nullptr);
      if (!_aiming) break;
      if (_trajectory) _trajectory->Show();
      _startPoint = worldPoint;
      break;
    case TouchPhase::Moved:
      // Only a touch that began here aims: one that began in the scene before is not ours.
      if (!_aiming) break;
      _endPoint = worldPoint;
      _distance = Vec2::Distance(_startPoint, _endPoint);
      _direction = (_startPoint - _endPoint).Normalized();
      // Direction times distance is the drag vector again, pointing backwards: a drag from (0, 0)
      // to (-1, -2) with a push force of 4 gives (4, 8).
      _force = _direction * _distance * _pushForce;
      if (_trajectory) _trajectory->UpdateDots(GetTransform().Position(), _force);
      break;
    case TouchPhase::Ended:
    // A cancelled touch launches the ball just as a lifted finger does.
    case TouchPhase::Canceled:
      if (!_aiming) break;
      _aiming = false;
      Launch();
      break;
    case TouchPhase::Stationary:
      break;
  }
}

void PlayerBall::Launch() {
  if (_trajectory) _trajectory->Hide();
  if (_rigidBody) {
    // The body has to be dynamic before the impulse is added, because a kinematic one does not
    // respond to it.
    _rigidBody->SetBodyType(Kiln::BodyType::Dynamic);
    _rigidBody->AddImpulse(_force);
  }
  Kiln::Log::Info("Player ball launched");
  if (_signalBus) _signalBus->Fire(Level::PlayerBallStartMoveSignal{});
}

}  // namespace App::Player
