/*
 * Routes the button and the back key to the same LevelPause, which decides whether a request takes
 * effect. Construct must run before Start's listeners fire or LateUpdate runs, since both use
 * _pause unchecked.
 */
#include "game/level/pause_widget.h"

#include "platform/di/container.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "ui/ui_kit.h"

namespace App::Level {

namespace Kit = UI::Kit;

void PauseWidget::Construct(Kiln::Container& container) { _pause = container.Resolve<LevelPause>(); }

void PauseWidget::Start() {
  _layout.pauseButton->onClick.AddListener([this] { _pause->TryPause(); });
  // The back key handler is optional, while the button is required.
  if (_layout.backKey != nullptr) _layout.backKey->onBack.AddListener([this] { _pause->TryPause(); });
}

void PauseWidget::LateUpdate() {
  // Follows the level's decision, not CanPause, so a running pause does not disable the button.
  _layout.pauseButton->interactable = !_pause->IsLevelDecided();
}

void PauseWidget::RemapReferences(const Kiln::CloneMap& map) {
  _layout.pauseButton = map.Map(_layout.pauseButton);
  _layout.backKey = map.Map(_layout.backKey);
}

Kiln::GameObject& BuildPauseWidget(Kiln::Transform& canvas) {
  auto& button = Kit::AddButton(canvas, "PauseButton", Kit::Disc(Kiln::Color(0.0f, 0.0f, 0.0f, 0.3f), "pause"),
                                kPauseButtonSize, kPauseButtonPosition);
  // Bars 14 wide with centres 24 apart leave a gap of 10 between them.
  for (float x : {-12.0f, 12.0f}) {
    auto& bar = Kit::AddElement(button.GetTransform(), "Bar", {14.0f, 40.0f}, {x, 0.0f});
    Kit::AddImage(bar, Kiln::Sprite::RoundedRect(0.4f, Kiln::kWhite)).raycastTarget = false;
  }
  auto& backKey = button.Owner().AddComponent<UI::Widgets::BackKeyHandler>();
  // The handler and the widget sit on the button's own object, so all three share its lifetime.
  button.Owner().AddComponent<PauseWidget>(PauseWidget::Layout{&button, &backKey});
  return button.Owner();
}

}  // namespace App::Level
