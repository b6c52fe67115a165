/*
 * Wires the pause buttons to the level's clock, the game service and the signal bus. Resuming
 * closes the modal and restarts the clock, while restarting and leaving close it, announce the
 * quit through Leave and then call the game service, so the signal goes out before the level is
 * replaced.
 */
#include "ui/modals/pause_modal.h"

#include "platform/di/container.h"

namespace UI::Modals {

void PauseModal::Construct(Kiln::Container& container) {
  DefaultModal::Construct(container);
  _gameService = container.Resolve<Game::IGameService>();
  _clock = container.Resolve<Game::LevelClock>();
  _signalBus = container.Resolve<Kiln::SignalBus>();
}

void PauseModal::Start() {
  DefaultModal::Start();
  GetFrame().closeButton->onClick.AddListener([this] { _clock->Resume(); });
  _layout.resumeButton->onClick.AddListener([this] {
    HandleCloseButtonClick();
    _clock->Resume();
  });
  _layout.restartButton->onClick.AddListener([this] {
    HandleCloseButtonClick();
    Leave();
    _gameService->RestartLevel();
  });
  _layout.levelsButton->onClick.AddListener([this] {
    HandleCloseButtonClick();
    Leave();
    _gameService->ExitLevel();
  });
}

// A bus on which the signal is not declared is skipped, and the restart or exit still follows.
void PauseModal::Leave() {
  if (_signalBus->IsDeclared<Game::LevelQuitSignal>()) _signalBus->Fire(Game::LevelQuitSignal{});
}

void PauseModal::RemapReferences(const Kiln::CloneMap& map) {
  DefaultModal::RemapReferences(map);
  _layout.resumeButton = map.Map(_layout.resumeButton);
  _layout.restartButton = map.Map(_layout.restartButton);
  _layout.levelsButton = map.Map(_layout.levelsButton);
}

}  // namespace UI::Modals
