/*
 * Offers two ways out of a finished level: the close button leaves the level and the OK button
 * goes on to the next. Both also close the modal.
 */
#include "ui/modals/next_level_modal.h"

#include "platform/di/container.h"
#include "platform/scene/game_object.h"
#include "ui/modals/star_pops.h"

namespace UI::Modals {

void NextLevelModal::Construct(Kiln::Container& container) {
  DefaultModal::Construct(container);
  _gameService = container.Resolve<Game::IGameService>();
}

void NextLevelModal::Start() {
  DefaultModal::Start();
  // Adds to the listener from DefaultModal::Start, which does the closing, so that call must stay.
  GetFrame().closeButton->onClick.AddListener([this] { _gameService->ExitLevel(); });
  _layout.okButton->onClick.AddListener([this] {
    // Closes this modal first, then asks for the next level.
    HandleCloseButtonClick();
    _gameService->TryStartNextLevel();
  });
}

void NextLevelModal::OnAppear(std::function<void()> onComplete) {
  DefaultModal::OnAppear(std::move(onComplete));
  // Optional: without StarPops the modal simply appears with its stars still.
  if (auto* pops = Owner().GetComponent<StarPops>()) pops->Play(3);
}

void NextLevelModal::RemapReferences(const Kiln::CloneMap& map) {
  DefaultModal::RemapReferences(map);
  _layout.okButton = map.Map(_layout.okButton);
  _layout.nextLevelText = map.Map(_layout.nextLevelText);
}

}  // namespace UI::Modals
