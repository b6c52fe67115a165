/*
 * Follows the player through winning, returning to the grid and reaching the end of the game,
 * using clicks on the real screens. Where a test needs earlier progress it writes stars and score
 * straight into the preferences before the level or grid is opened, instead of playing the levels.
 * Results are read from the scene name, the shown texts, the navigator's current modal and the
 * log.
 */
#include "game_flow_fixture.h"

#include "support/log_capture.h"
#include "ui/modals/game_complete_modal.h"

namespace {

using GameFlow::GameFlowTest;
using UI::LevelGrid::LevelButton;

TEST_F(GameFlowTest, TheWinModalsCrossLeadsBackToTheGridWithTheNextLevelOpen) {
  // Started before the first load because the list at the end is compared whole and in order; one
  // extra log line on the way fails the test.
  TestSupport::LogCapture log;
  OpenGrid();
  ASSERT_EQ(ActiveScene(), "LevelGrid");
  ASSERT_EQ(Buttons().size(), config->levels.size());
  EXPECT_TRUE(Buttons()[1]->IsLocked());
  Click(Buttons()[0]->Owner());
  ASSERT_EQ(ActiveScene(), "Level");
  EXPECT_EQ(game->CurrentLevel(), 0);
  EXPECT_EQ(Kiln::GameObject::Find("LevelNumberText")->GetComponent<Kiln::Text>()->text, "Level 1");

  Click(Win().GetFrame().closeButton->Owner());
  ASSERT_EQ(ActiveScene(), "LevelGrid");
  EXPECT_FALSE(Buttons()[1]->IsLocked());
  int lit = 0;
  // Each comparison adds 1 when a star carries the filled sprite, so lit is the number of filled
  // stars. A win straight after the start earns all three.
  for (const Kiln::Image* star : Buttons()[0]->GetLayout().stars) lit += star->GetSprite() == Buttons()[0]->GetLayout().fillStar;
  EXPECT_EQ(lit, 3);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[info] Scene loaded: LevelGrid", "[info] Starting level 1",
                                                   "[info] Scene loaded: Level", "[info] Modal shown: NextLevelModal",
                                                   "[info] Scene loaded: LevelGrid"}));
}

TEST_F(GameFlowTest, TheNextLevelAfterTheLastOneIsTheGrid) {
  // Levels count from 0 in the code and from 1 on screen: with 10 levels this is 9, shown as level
  // 10.
  const int32_t last = static_cast<int32_t>(config->levels.size()) - 1;
  game->TryStartLevel(last);
  engine->RunFrame();
  ASSERT_EQ(ActiveScene(), "Level");
  Click(Win().GetLayout().okButton->Owner());
  EXPECT_EQ(ActiveScene(), "LevelGrid");
  EXPECT_EQ(Buttons().size(), config->levels.size());
}

TEST_F(GameFlowTest, TheClosingModalShowsOnceOnTheGridAfterTheLastLevel) {
  const int32_t last = static_cast<int32_t>(config->levels.size()) - 1;
  // The earlier levels get 3 stars, except index 3, which gets 2, and the win below adds 3 for the
  // last one. With 10 levels that makes 29 of 30, hence 3 * levels - 1 in the expected text.
  for (int32_t k = 0; k < last; ++k) engine->Prefs().SetInt(Game::GameService::LevelStarsKey(k), k == 3 ? 2 : 3);
  // The modal must show the score after this win, 414, and not the 400 stored here.
  engine->Prefs().SetInt(Game::GameService::kPlayerScoreKey, 400);
  game->TryStartLevel(last);
  engine->RunFrame();
  Click(Win().GetLayout().okButton->Owner());
  ASSERT_EQ(ActiveScene(), "LevelGrid");
  engine->Advance(0.6);
  auto navigator = engine->Scenes().ActiveScene()->GetContainer()->Resolve<Corvel::Navigation::Queue::QueueNavigator>(
      UI::NavigatorsId::Modals);
  // The cast gives null when no modal is current as well as when it is of another type, so the
  // assertion covers both.
  auto* ending = dynamic_cast<UI::Modals::GameCompleteModal*>(navigator->Current());
  ASSERT_NE(ending, nullptr);
  const int32_t levels = last + 1;
  EXPECT_EQ(ending->GetLayout().starsText->text,
            "Stars: " + std::to_string(3 * levels - 1) + " of " + std::to_string(3 * levels));
  EXPECT_EQ(ending->GetLayout().scoreText->text, "Score: 414");
  Click(ending->GetLayout().okButton->Owner());
  engine->Advance(0.6);
  EXPECT_EQ(navigator->Current(), nullptr);

  // Once only: neither the next visit nor another finish of the last level shows it again.
  game->TryStartLevel(last);
  engine->RunFrame();
  // Leaves by the cross this time, where the first win was left by the OK button; both ways lead
  // to the grid.
  Click(Win().GetFrame().closeButton->Owner());
  engine->Advance(0.6);
  ASSERT_EQ(ActiveScene(), "LevelGrid");
  EXPECT_EQ(engine->Scenes().ActiveScene()->GetContainer()->Resolve<Corvel::Navigation::Queue::QueueNavigator>(
                UI::NavigatorsId::Modals)->Current(),
            nullptr);
}

TEST_F(GameFlowTest, ALevelThatCannotBeStartedLeavesThePlayerOnTheGrid) {
  // Level 3's file was broken when the levels were read; the level before it is finished.
  config->levels[2] = nullptr;
  // The key takes an index, so this finishes level 2 and unlocks level 3. Without it the click
  // would meet a lock and never reach the failing start.
  engine->Prefs().SetInt(Game::GameService::LevelStarsKey(1), 3);
  OpenGrid();
  ASSERT_FALSE(Buttons()[2]->IsLocked());
  // Started after the grid is open, so the "Scene loaded: LevelGrid" found below can only come
  // from a second load: the failed start brings the player back by loading the grid again.
  TestSupport::LogCapture log;
  Click(Buttons()[2]->Owner());
  EXPECT_EQ(ActiveScene(), "LevelGrid");
  EXPECT_TRUE(log.Contains("[error] Level 3 cannot be started: its file is broken"));
  EXPECT_TRUE(log.Contains("[info] Scene loaded: LevelGrid"));
  EXPECT_EQ(Buttons().size(), config->levels.size());
}

}  // namespace
