/*
 * Scrolls the camera down to the lowest platform after the launch signal and reports two separate
 * events, the camera's arrival and the ball's fall, each at most once. Construct finds the lowest
 * platform height and subscribes; Start copies that height into the target position, so it has to
 * run after Construct.
 */
#include "game/player/camera_follow.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "configs/level/level_config.h"
#include "game/player/level_signals.h"
#include "platform/di/container.h"
#include "platform/scene/game_object.h"

namespace App::Player {

using Kiln::Vec3;

void CameraFollow::Construct(Kiln::Container& container) {
  auto level = container.Resolve<Configs::Level::LevelConfig>();
  if (level->platforms.empty()) {
    throw std::invalid_argument("CameraFollow: the level has no platforms, so it has no bottom to scroll to");
  }
  // Starting from a real platform instead of 0 keeps the minimum right when all platforms lie
  // above 0.
  _minBallY = level->platforms.front().position.y;
  for (const auto& platform : level->platforms) _minBallY = std::min(_minBallY, platform.position.y);

  _signalBus = container.Resolve<Kiln::SignalBus>();
  _clock = container.TryResolve<Game::LevelClock>();
  _startMoveSubscription = _signalBus->Subscribe<Level::PlayerBallStartMoveSignal>(
      [this](const Level::PlayerBallStartMoveSignal&) { HandleStartTargetMovement(); });
}

void CameraFollow::Start() {
  const Vec3 camera = GetTransform().Position();
  _targetPosition = {camera.x, _minBallY, camera.z};
}

void CameraFollow::HandleStartTargetMovement() { _isTargetOnMove = true; }

void CameraFollow::LateUpdate() {
  if (_clock && _clock->IsPaused()) return;
  Kiln::Transform& camera = GetTransform();
  const Vec3 position = camera.Position();
  if (_isTargetOnMove && position.y > _minBallY) {
    // The absolute value keeps the scroll downward even for a negative smoothSpeed. At speed 2, a
    // frame of 0.5 seconds drops the camera by 1 unit.
    const float step = std::fabs(_settings.smoothSpeed * Game::LevelClock::DeltaTimeOf(_clock.get()));
    camera.SetPosition({position.x, position.y - step, position.z});
  } else if (position.y - _targetPosition.y < 0.0f && !_isCameraOnFinish) {
    // Seen one update after the step that crossed the line: from 0.3 above with a step of 0.5 the
    // camera ends 0.2 below, and the next check gets here.
    _isCameraOnFinish = true;
    if (_signalBus) _signalBus->Fire(Level::CameraOnFinishSignal{});
  }

  if (_settings.target && _settings.target->Position().y < _minBallY - 1.0f && !_isShouldFinish) {
    _isShouldFinish = true;
    if (_signalBus) _signalBus->Fire(Level::BallOnBottomSignal{});
  }
}

void CameraFollow::RemapReferences(const Kiln::CloneMap& map) {
  if (_settings.target) _settings.target = &map.Map(&_settings.target->Owner())->GetTransform();
}

}  // namespace App::Player
