#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/text.h"
#include "ui/modals/default_modal.h"

namespace UI::Modals {

// The closing screen, shown on the level grid once the last level is finished: the stars over
// all levels and the total score.
class GameCompleteModal : public DefaultModal {
 public:
  struct Layout {
    Kiln::Button* okButton = nullptr;
    Kiln::Text* starsText = nullptr;
    Kiln::Text* scoreText = nullptr;
  };

  void SetLayout(const Layout& layout) { _layout = layout; }
  const Layout& GetLayout() const { return _layout; }

  void Initialize(int32_t stars, int32_t maxStars, int32_t score);

  void Start() override;
  void RemapReferences(const Kiln::CloneMap& map) override;
  std::unique_ptr<Kiln::Component> Clone() const override { return std::make_unique<GameCompleteModal>(*this); }

 private:
  Layout _layout;
};

}  // namespace UI::Modals
