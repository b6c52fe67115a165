#pragma once

#include <memory>

#include "platform/core/vector_math.h"
#include "platform/di/signal_bus.h"
#include "platform/scene/component.h"

namespace Kiln {
class Transform;
}  // namespace Kiln

namespace App::Player {

// Sits on the level camera. Once the player ball is launched it scrolls the camera straight down
// at `smoothSpeed` until the camera is at or below the lowest platform, then fires
// CameraOnFinishSignal (once, and only if the camera ended strictly below). Independently it
// fires BallOnBottomSignal (once) when the followed object is more than one unit below the
// lowest platform. Needs the level's LevelConfig and the level scene's signal bus (Construct).
class CameraFollow : public Kiln::ComponentOf<CameraFollow> {
 public:
  CameraFollow() = default;
  CameraFollow(const CameraFollow& other);
  CameraFollow& operator=(const CameraFollow&) = delete;

  // Authored: the followed object (the player ball) and the scrolling speed in units per second.
  void SetTarget(Kiln::Transform* target) { _targetTransform = target; }
  void SetSmoothSpeed(float unitsPerSecond) { _smoothSpeed = unitsPerSecond; }
  float MinBallY() const { return _minBallY; }

  // Throws std::invalid_argument when the level has no platforms (there is no bottom to reach).
  void Construct(Kiln::Container& container) override;
  void Start() override;
  void LateUpdate() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

  void HandleStartTargetMovement();

 private:
  Kiln::Transform* _targetTransform = nullptr;
  float _smoothSpeed = 1.0f;
  Kiln::Vec3 _targetPosition;
  float _minBallY = 0.0f;
  bool _isShouldFinish = false;
  bool _isTargetOnMove = false;
  bool _isCameraOnFinish = false;
  std::shared_ptr<Kiln::SignalBus> _signalBus;
  // The handler refers to this component; the bus may outlive it.
  Kiln::Subscription _startMoveSubscription;
};

}  // namespace App::Player
