#pragma once

#include <memory>

#include "game/game_service_interface.h"
#include "game/level_clock.h"
#include "platform/di/signal_bus.h"
#include "ui/modals/default_modal.h"

namespace UI::Modals {

// Shown while the level is paused: resume (or close) goes on playing, restart starts the level
// again and levels returns to the level grid; the last two announce LevelQuitSignal first.
class PauseModal : public DefaultModal {
 public:
  struct Layout {
    Kiln::Button* resumeButton = nullptr;
    Kiln::Button* restartButton = nullptr;
    Kiln::Button* levelsButton = nullptr;
  };

  void SetLayout(const Layout& layout) { _layout = layout; }
  const Layout& GetLayout() const { return _layout; }

  // Takes the game service, the level's clock and the level scene's signal bus.
  void Construct(Kiln::Container& container) override;
  void Start() override;
  void RemapReferences(const Kiln::CloneMap& map) override;
  std::unique_ptr<Kiln::Component> Clone() const override { return std::make_unique<PauseModal>(*this); }

 private:
  void Leave();

  Layout _layout;
  std::shared_ptr<Game::IGameService> _gameService;
  std::shared_ptr<Game::LevelClock> _clock;
  std::shared_ptr<Kiln::SignalBus> _signalBus;
};

}  // namespace UI::Modals
