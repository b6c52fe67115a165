#pragma once

#include <memory>

#include "game/game_service_interface.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace UI::Widgets {

// Shows "Level " and the number of the level being played (its index plus one).
class LevelNumberWidget : public Kiln::ComponentOf<LevelNumberWidget> {
 public:
  explicit LevelNumberWidget(Kiln::Text* text = nullptr) : _text(text) {}
  Kiln::Text* GetText() const { return _text; }

  void Construct(Kiln::Container& container) override;
  void Start() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

 private:
  Kiln::Text* _text;
  std::shared_ptr<Game::IGameService> _gameService;
};

// Makes the widget under `parent`, the interface of the level scene: a label in a pill at the top
// centre, below the progress bar.
Kiln::GameObject& BuildLevelNumberWidget(Kiln::Transform& parent);

}  // namespace UI::Widgets
