#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "game/game_service_interface.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/level_grid/locked_level_hint.h"

namespace UI::LevelGrid {

// One numbered button of the level grid. It shows the stars stored for its level and is locked
// until the level before it has three stars; pressing it while open starts its level. The
// template's click is bound to OnButtonPressed.
class LevelButton : public Kiln::ComponentOf<LevelButton> {
 public:
  // The authored parts: the button's image and number, the looks of an open and a locked level,
  // the three star images with the unlit and lit star sprites, and a lock badge shown while the
  // button is locked (optional).
  struct Layout {
    Kiln::Image* buttonImage = nullptr;
    Kiln::Text* numLevelText = nullptr;
    Kiln::Sprite currentLevelSprite;
    Kiln::Sprite lockedLevelSprite;
    std::array<Kiln::Image*, 3> stars{};
    Kiln::Sprite star;
    Kiln::Sprite fillStar;
    Kiln::GameObject* lockBadge = nullptr;
    // Says why a pressed button is locked (optional; outside the button, in its scene).
    LockedLevelHint* lockedHint = nullptr;
  };

  void SetLayout(const Layout& layout) { _layout = layout; }
  const Layout& GetLayout() const { return _layout; }
  int32_t LevelNum() const { return _levelNum; }
  int32_t CurrentLevelNumber() const { return _currentLevelNumber; }
  // The locked state is what the image shows.
  bool IsLocked() const { return _layout.buttonImage->GetSprite() == _layout.lockedLevelSprite; }

  // Takes the game service.
  void Construct(Kiln::Container& container) override;
  // Takes the button's level index and shows it against the stored progress.
  void Initialize(int32_t levelNumber);
  // Shows the button for a player whose furthest open level has the number `levelNumber`.
  void SetButtonState(int32_t levelNumber);
  // Shows the first `starsNumber` stars lit (`isEnable`) or unlit.
  void SetStars(int32_t starsNumber, bool isEnable);
  // Starts the level unless the button is locked (then the hint says why and the lock shakes) or
  // already started it in this frame (its scene is still to load).
  void OnButtonPressed();

  void RemapReferences(const Kiln::CloneMap& map) override;

 private:
  void ShowImage(const Kiln::Sprite& sprite);

  int32_t _levelNum = 0;
  Layout _layout;
  int32_t _currentLevelNumber = 0;
  std::shared_ptr<Game::IGameService> _gameService;
  // The frame of the last start.
  std::optional<uint64_t> _startFrame;
};

}  // namespace UI::LevelGrid
