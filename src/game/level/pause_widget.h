#pragma once

#include <memory>

#include "game/level/level_pause.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "ui/widgets/back_key_handler.h"

namespace App::Level {

// The level interface's pause button; it also answers the back key when no modal is shown. The
// button shows itself off once the level can no longer be paused.
class PauseWidget : public Kiln::ComponentOf<PauseWidget> {
 public:
  struct Layout {
    Kiln::Button* pauseButton = nullptr;
    UI::Widgets::BackKeyHandler* backKey = nullptr;
  };

  PauseWidget() = default;
  explicit PauseWidget(Layout layout) : _layout(layout) {}

  // Takes the level's LevelPause.
  void Construct(Kiln::Container& container) override;
  void Start() override;
  void LateUpdate() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

 private:
  Layout _layout;
  std::shared_ptr<LevelPause> _pause;
};

// The pause button (kPauseButtonSize, centred at kPauseButtonPosition of the level interface's
// canvas, below the score) with its two bars, and the back key's handler.
inline constexpr Kiln::Vec2 kPauseButtonSize{96.0f, 96.0f};
inline constexpr Kiln::Vec2 kPauseButtonPosition{-288.0f, 476.0f};
Kiln::GameObject& BuildPauseWidget(Kiln::Transform& canvas);

}  // namespace App::Level
