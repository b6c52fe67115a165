/*
 * Turns focus loss and backgrounding into pause requests that share TryPause with direct callers.
 * The clock's paused state is the only record of a pause, so whatever resumes the clock also makes
 * pausing possible again.
 */
#include "game/level/level_pause.h"

#include "platform/engine/engine.h"
#include "ui/modals/pause_modal.h"

namespace App::Level {

LevelPause::LevelPause(std::shared_ptr<Corvel::Navigation::Queue::QueueNavigator> modalNavigator,
                       std::shared_ptr<Level> level, std::shared_ptr<Game::LevelClock> clock)
    : _modalNavigator(std::move(modalNavigator)), _level(std::move(level)), _clock(std::move(clock)) {
  Kiln::Application& application = Kiln::Engine::Current().Application();
  _focusSubscription = application.OnFocusChanged([this](bool focused) {
    if (!focused) TryPause();
  });
  _backgroundSubscription = application.OnPauseChanged([this](bool paused) {
    if (paused) TryPause();
  });
}

bool LevelPause::TryPause() {
  if (!CanPause()) return false;
  // From here CanPause is false, so losing focus and then going to the background queues one
  // modal, not two.
  _clock->Pause();
  _modalNavigator->Enqueue<UI::Modals::PauseModal>();
  return true;
}

void LevelPause::LateDispose() {
  // Both callbacks capture this, so they are dropped here.
  _focusSubscription.Reset();
  _backgroundSubscription.Reset();
}

}  // namespace App::Level
