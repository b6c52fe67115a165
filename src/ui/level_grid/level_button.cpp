#include "ui/level_grid/level_button.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/game_service.h"
#include "platform/di/container.h"
#include "platform/engine/engine.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace UI::LevelGrid {
namespace {

constexpr int32_t kOpeningStars = 3;

}  // namespace

void LevelButton::Construct(Kiln::Container& container) { _gameService = container.Resolve<Game::IGameService>(); }

void LevelButton::Initialize(int32_t levelNumber) {
  _levelNum = levelNumber;
  const Kiln::PreferenceStore& prefs = Kiln::Engine::Current().Prefs();
  // A stored level below the first (a value the game never writes) counts as the first, so the
  // first level is open whatever is stored; one at the top of the range does not wrap around.
  int64_t reached = std::max({prefs.GetInt(Game::GameService::kLastSelectedLevelKey, 0),
                              prefs.GetInt(Game::GameService::kLevelIndexKey, 0), int32_t{0}});
  _currentLevelNumber = static_cast<int32_t>(std::min<int64_t>(reached + 1, std::numeric_limits<int32_t>::max()));
  SetButtonState(_currentLevelNumber);
}

void LevelButton::SetButtonState(int32_t levelNumber) {
  _layout.numLevelText->text = std::to_string(int64_t{_levelNum} + 1);
  SetStars(3, false);
  const Kiln::PreferenceStore& prefs = Kiln::Engine::Current().Prefs();
  bool previousFinished =
      prefs.GetInt(Game::GameService::LevelStarsKey(std::max(_levelNum - 1, 0)), 0) >= kOpeningStars;
  if (_levelNum > levelNumber) {
    ShowImage(previousFinished ? _layout.currentLevelSprite : _layout.lockedLevelSprite);
    return;
  }
  ShowImage(_levelNum == 0 || previousFinished ? _layout.currentLevelSprite : _layout.lockedLevelSprite);
  int32_t stars = prefs.GetInt(Game::GameService::LevelStarsKey(_levelNum), 0);
  // Only a star count the game writes lights stars; anything else lights none.
  if (stars >= 1 && stars <= 3) SetStars(stars, true);
}

void LevelButton::SetStars(int32_t starsNumber, bool isEnable) {
  int32_t count = std::clamp(starsNumber, 0, static_cast<int32_t>(_layout.stars.size()));
  for (int32_t i = 0; i < count; ++i) _layout.stars[i]->SetSprite(isEnable ? _layout.fillStar : _layout.star);
}

void LevelButton::OnButtonPressed() {
  if (IsLocked()) {
    if (_layout.lockedHint != nullptr) {
      _layout.lockedHint->Show(_levelNum, _layout.lockBadge ? _layout.lockBadge->GetComponent<Kiln::RectTransform>() : nullptr);
    }
    return;
  }
  // A start loads its scene at the start of the next frame. A quick double tap can reach the
  // button twice before that (both taps read in one frame): the second press would start the
  // level again. A start that failed, or a load that left the grid in place, leaves the button
  // ready for the next frame.
  uint64_t frame = Kiln::Engine::Current().Loop().Time().frameCount;
  if (_startFrame == frame) return;
  _gameService->TryStartLevel(_levelNum);
  _startFrame = frame;
}

void LevelButton::ShowImage(const Kiln::Sprite& sprite) {
  _layout.buttonImage->SetSprite(sprite);
  if (_layout.lockBadge != nullptr) _layout.lockBadge->SetActive(IsLocked());
}

void LevelButton::RemapReferences(const Kiln::CloneMap& map) {
  _layout.buttonImage = map.Map(_layout.buttonImage);
  _layout.numLevelText = map.Map(_layout.numLevelText);
  for (Kiln::Image*& star : _layout.stars) star = map.Map(star);
  _layout.lockBadge = map.Map(_layout.lockBadge);
  _layout.lockedHint = map.Map(_layout.lockedHint);
}

}  // namespace UI::LevelGrid
