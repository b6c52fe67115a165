/*
 * Draws the level label in a dark pill and fills its text once, in Start, from the game service
 * that Construct has taken from the container, so Construct has to run first.
 */
#include "ui/widgets/level_number_widget.h"

#include <string>

#include "platform/di/container.h"
#include "platform/scene/clone_map.h"
#include "ui/ui_kit.h"

namespace UI::Widgets {

void LevelNumberWidget::Construct(Kiln::Container& container) { _gameService = container.Resolve<Game::IGameService>(); }

// The index is widened to 64 bits before one is added, so index 0 reads "Level 1" and the largest
// 32-bit index does not overflow.
void LevelNumberWidget::Start() { _text->text = "Level " + std::to_string(int64_t{_gameService->CurrentLevel()} + 1); }

void LevelNumberWidget::RemapReferences(const Kiln::CloneMap& map) { _text = map.Map(_text); }

Kiln::GameObject& BuildLevelNumberWidget(Kiln::Transform& parent) {
  constexpr Kiln::Vec2 kSize{200.0f, 56.0f};
  Kiln::GameObject& widget = Kit::AddElement(parent, "LevelNumber", kSize, {0.0f, 505.0f});
  Kit::AddImage(widget, Kit::Pill(Kiln::Color(0.0f, 0.0f, 0.0f, 0.3f))).raycastTarget = false;
  auto& text = Kit::AddLabel(widget.GetTransform(), "LevelNumberText", "", 32.0f, Kiln::kWhite, kSize);
  widget.AddComponent<LevelNumberWidget>(&text);
  return widget;
}

}  // namespace UI::Widgets
