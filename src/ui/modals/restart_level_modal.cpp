/*
 * Turns a lost attempt's score into stars, shows them and stores the best result. Initialize fills
 * in the texts and sprites and keeps the star count in _earnedStars, which OnAppear reads to play
 * the pops again with the entrance. Construct has to run before Initialize, which asks the game
 * service for the current level.
 */
#include "ui/modals/restart_level_modal.h"

#include "game/game_service.h"
#include "platform/di/container.h"
#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"
#include "ui/modals/star_pops.h"

namespace UI::Modals {

void RestartLevelModal::Construct(Kiln::Container& container) {
  DefaultModal::Construct(container);
  _gameService = container.Resolve<Game::IGameService>();
}

void RestartLevelModal::Start() {
  DefaultModal::Start();
  GetFrame().closeButton->onClick.AddListener([this] { _gameService->ExitLevel(); });
  _layout.restartButton->onClick.AddListener([this] {
    HandleCloseButtonClick();
    _gameService->RestartLevel();
  });
}

// The half is an integer division and rounds down: of 5 balls, 1 burst gives one star and 2 give
// two, as 5 / 2 is 2.
int32_t RestartLevelModal::StarsFor(int32_t userScore, int32_t levelScore) {
  if (userScore == 0) return 0;
  return userScore < levelScore / 2 ? 1 : 2;
}

void RestartLevelModal::Initialize(int32_t userScore, int32_t levelScore) {
  // Put back the unlit look first, so that a second call leaves no star lit from an earlier
  // result.
  for (Kiln::Image* image : _layout.stars) image->SetSprite(_layout.star);
  _layout.restartText->text = kNiceTryText;
  _layout.tryAgainText->Owner().SetActive(false);

  const int32_t stars = StarsFor(userScore, levelScore);
  _earnedStars = stars;
  // The level fills the modal in right after asking for it, when it may already be appearing.
  if (auto* pops = Owner().GetComponent<StarPops>()) pops->Play(_earnedStars);
  if (userScore != 0) {
    for (int32_t i = 0; i < stars; ++i) _layout.stars[i]->SetSprite(_layout.fillStar);
  } else {
    _layout.restartText->text = kOoopsText;
    _layout.tryAgainText->Owner().SetActive(true);
  }

  Kiln::PreferenceStore& prefs = Kiln::Engine::Current().Prefs();
  const std::string key = Game::GameService::LevelStarsKey(_gameService->CurrentLevel());
  // A missing entry reads as 0, so even an attempt without stars is written the first time.
  if (stars >= prefs.GetInt(key, 0)) prefs.SetInt(key, stars);
}

void RestartLevelModal::OnAppear(std::function<void()> onComplete) {
  DefaultModal::OnAppear(std::move(onComplete));
  if (auto* pops = Owner().GetComponent<StarPops>()) pops->Play(_earnedStars);
}

void RestartLevelModal::RemapReferences(const Kiln::CloneMap& map) {
  DefaultModal::RemapReferences(map);
  _layout.restartButton = map.Map(_layout.restartButton);
  _layout.restartText = map.Map(_layout.restartText);
  _layout.tryAgainText = map.Map(_layout.tryAgainText);
  for (Kiln::Image*& image : _layout.stars) image = map.Map(image);
}

}  // namespace UI::Modals
