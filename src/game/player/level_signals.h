#pragma once

#include "platform/core/vector_math.h"

// The level scene's signals; LevelInstaller declares them on the scene's bus.
namespace App::Level {

// An explosive ball burst; the position is that of the ball that hit it (world units).
struct BallExplodedSignal {
  Kiln::Vec3 BallExplosionPosition;
};

// The player ball has dropped more than one unit below the lowest platform.
struct BallOnBottomSignal {};

// The camera has come down past the lowest platform.
struct CameraOnFinishSignal {};

// The player ball was launched.
struct PlayerBallStartMoveSignal {};

}  // namespace App::Level
