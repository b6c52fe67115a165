#pragma once

#include <memory>

#include "game/game_service_interface.h"
#include "platform/ui/text.h"
#include "ui/modals/default_modal.h"

namespace UI::Modals {

// Shown after a won level: "ok" goes on to the next level, close returns to the level grid.
class NextLevelModal : public DefaultModal {
 public:
  struct Layout {
    Kiln::Button* okButton = nullptr;
    // Authored once; the modal never changes it.
    Kiln::Text* nextLevelText = nullptr;
  };

  void SetLayout(const Layout& layout) { _layout = layout; }
  const Layout& GetLayout() const { return _layout; }

  void Construct(Kiln::Container& container) override;
  void Start() override;
  // The entrance, with the three stars popping in.
  void OnAppear(std::function<void()> onComplete) override;
  void RemapReferences(const Kiln::CloneMap& map) override;
  std::unique_ptr<Kiln::Component> Clone() const override { return std::make_unique<NextLevelModal>(*this); }

 private:
  Layout _layout;
  std::shared_ptr<Game::IGameService> _gameService;
};

}  // namespace UI::Modals
