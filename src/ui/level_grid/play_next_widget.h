#pragma once

#include <cstdint>
#include <memory>

#include "game/game_service_interface.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/level_grid/page_indicator.h"

namespace UI::LevelGrid {

// The "Play N" button under the level grid: it starts the next level to play (the first open
// level without three stars) and has the page dots mark the page that holds it. Once every
// level has three stars it is hidden.
class PlayNextWidget : public Kiln::ComponentOf<PlayNextWidget> {
 public:
  struct Layout {
    Kiln::Button* button = nullptr;
    Kiln::Text* label = nullptr;
    PageIndicator* pageIndicator = nullptr;
  };

  PlayNextWidget() = default;
  explicit PlayNextWidget(Layout layout) : _layout(layout) {}

  // The index of the first open level whose stored stars are fewer than three, or -1 when every
  // one of the `levelCount` levels has them.
  static int32_t NextLevelToPlay(const Kiln::PreferenceStore& prefs, int32_t levelCount);
  int32_t Level() const { return _level; }

  // Takes the game service (without one, nothing can be started and the button hides) and
  // GameConfig's level count.
  void Construct(Kiln::Container& container) override;
  void Start() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

 private:
  Layout _layout;
  std::shared_ptr<Game::IGameService> _gameService;
  int32_t _levelCount = 0;
  int32_t _level = -1;
  bool _started = false;
};

}  // namespace UI::LevelGrid
