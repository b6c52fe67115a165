#pragma once

#include <memory>

#include "ui/modals/default_modal.h"

namespace UI::Modals {

// Asks before the game quits (the back key on the level grid): quit ends the game, close stays.
class QuitGameModal : public DefaultModal {
 public:
  struct Layout {
    Kiln::Button* quitButton = nullptr;
  };

  void SetLayout(const Layout& layout) { _layout = layout; }
  const Layout& GetLayout() const { return _layout; }

  void Start() override;
  void RemapReferences(const Kiln::CloneMap& map) override;
  std::unique_ptr<Kiln::Component> Clone() const override { return std::make_unique<QuitGameModal>(*this); }

 private:
  Layout _layout;
};

}  // namespace UI::Modals
