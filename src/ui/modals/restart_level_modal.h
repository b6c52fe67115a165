#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/game_service_interface.h"
#include "platform/render/sprite.h"
#include "platform/ui/text.h"
#include "ui/modals/default_modal.h"

namespace UI::Modals {

// Shown after a lost level: up to two stars for the share of burst balls, restart or leave.
class RestartLevelModal : public DefaultModal {
 public:
  static constexpr const char* kNiceTryText = "Nice try!";
  static constexpr const char* kOoopsText = "Ooops";

  struct Layout {
    Kiln::Button* restartButton = nullptr;
    Kiln::Sprite fillStar;  // a lit star
    Kiln::Sprite star;      // an unlit star
    Kiln::Text* restartText = nullptr;
    Kiln::Text* tryAgainText = nullptr;
    std::array<Kiln::Image*, 3> stars{};
  };

  void SetLayout(const Layout& layout) { _layout = layout; }
  const Layout& GetLayout() const { return _layout; }

  // The stars of a failed attempt that burst `userScore` of `levelScore` balls: none for no
  // burst, 1 below half of the balls, else 2.
  static int32_t StarsFor(int32_t userScore, int32_t levelScore);

  // Shows the result of the attempt (`userScore` burst balls of `levelScore`) and records its
  // stars for the current level unless a better result is stored there.
  void Initialize(int32_t userScore, int32_t levelScore);

  void Construct(Kiln::Container& container) override;
  void Start() override;
  // The entrance, with the attempt's stars popping in.
  void OnAppear(std::function<void()> onComplete) override;
  void RemapReferences(const Kiln::CloneMap& map) override;
  std::unique_ptr<Kiln::Component> Clone() const override { return std::make_unique<RestartLevelModal>(*this); }

 private:
  Layout _layout;
  std::shared_ptr<Game::IGameService> _gameService;
  int32_t _earnedStars = 0;
};

}  // namespace UI::Modals
