#pragma once

#include <memory>

#include "game/level_clock.h"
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
// lowest platform. Needs the level's LevelConfig and the level scene's signal bus (Construct);
// runs on the level's clock when the scene has one, and stands still while the level is paused.
class CameraFollow : public Kiln::ComponentOf<CameraFollow> {
 public:
  // The authored values, the followed object (the player ball) and the scrolling speed in units
  // per second; a copy takes them whole (a copy inside a copied tree follows the copied target).
  struct Settings {
    Kiln::Transform* target = nullptr;
    float smoothSpeed = 1.0f;

    bool operator==(const Settings&) const = default;
  };

  CameraFollow() = default;
  explicit CameraFollow(Settings settings) : _settings(settings) {}
  // The level state and the subscription start afresh with the copy's own Construct.
  CameraFollow(const CameraFollow& other) : Kiln::ComponentOf<CameraFollow>(other), _settings(other._settings) {}
  CameraFollow& operator=(const CameraFollow&) = delete;

  const Settings& GetSettings() const { return _settings; }
  float MinBallY() const { return _minBallY; }

  // Throws std::invalid_argument when the level has no platforms (there is no bottom to reach).
  void Construct(Kiln::Container& container) override;
  void Start() override;
  void LateUpdate() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

  void HandleStartTargetMovement();

 private:
  Settings _settings;
  Kiln::Vec3 _targetPosition;
  float _minBallY = 0.0f;
  bool _isShouldFinish = false;
  bool _isTargetOnMove = false;
  bool _isCameraOnFinish = false;
  std::shared_ptr<Kiln::SignalBus> _signalBus;
  std::shared_ptr<Game::LevelClock> _clock;
  // The handler refers to this component; the bus may outlive it.
  Kiln::Subscription _startMoveSubscription;
};

}  // namespace App::Player
