#pragma once

#include "platform/di/container.h"

namespace Game {

// Binds GameService under its own type and IGameService, a single created with the container.
struct GameServiceInstaller {
  static void Install(Kiln::Container& container);
};

}  // namespace Game
