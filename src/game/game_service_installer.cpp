/*
 * Registers the game service, built from the scene service and the game configuration in the
 * container.
 */
#include "game/game_service_installer.h"

#include "game/game_service.h"

namespace Game {

void GameServiceInstaller::Install(Kiln::Container& container) {
  container.Bind<GameService>().As<IGameService>().FromNew<App::IScenesService, Configs::GameConfig>().AsSingle().NonLazy();
}

}  // namespace Game
