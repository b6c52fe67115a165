#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/configs_installer.h"
#include "app/scene_builders.h"
#include "app/scenes/scene_loader.h"
#include "app/scenes/scenes_service_interface.h"
#include "app/services_installer.h"
#include "configs/game_config.h"
#include "game/game_service.h"
#include "navigation/queue/queue_navigator.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"
#include "support/log_capture.h"
#include "support/test_engine.h"
#include "ui/level_grid/level_button.h"
#include "ui/modals/next_level_modal.h"
#include "ui/navigators_id.h"
#include "ui/web_pages_settings.h"

namespace {

using UI::LevelGrid::LevelButton;

// The application's own scenes and services on the authored configuration, without the bootstrap
// sequence: every path through the game's screens, driven by clicks of the event system.
class GameFlowTest : public ::testing::Test {
 protected:
  GameFlowTest() {
    App::RegisterScenes(engine->Scenes());
    Kiln::Container& project = engine->ProjectContainer();
    project.BindInstance(std::make_shared<App::SceneLoader>(engine->Scenes()));
    project.BindInstance(std::make_shared<UI::WebPagesSettings>(UI::WebPagesSettings{"https://pages.example"}));
    App::ConfigsInstaller::Load(CB_ASSETS_DIR, engine->Audio()).Install(project);
    App::ServicesInstaller::Install(project);
    config = project.Resolve<Configs::GameConfig>();
    game = project.Resolve<Game::IGameService>();
  }

  std::string ActiveScene() { return engine->Scenes().ActiveScene()->Name(); }
  void OpenGrid() {
    engine->ProjectContainer().Resolve<App::IScenesService>()->LoadScene(App::Scene::LevelGrid,
                                                                       Kiln::LoadSceneMode::Single);
    engine->RunFrame();
  }
  std::vector<LevelButton*> Buttons() {
    std::vector<LevelButton*> buttons;
    Kiln::GameObject::Find("LevelHolder")->GetComponentsInChildren(buttons);
    return buttons;
  }
  void Click(const Kiln::GameObject& element) {
    Kiln::Vec2 centre = element.GetComponent<Kiln::RectTransform>()->ScreenRect().Center();
    engine->Input().InjectTouch(Kiln::TouchAction::Down, 0, centre);
    engine->RunFrame();
    engine->Input().InjectTouch(Kiln::TouchAction::Up, 0, centre);
    engine->RunFrame();
    engine->RunFrame();
  }
  // Wins the level being played as its referee does and shows the next-level modal.
  UI::Modals::NextLevelModal& Win() {
    game->FinishLevel();
    auto navigator = engine->Scenes().ActiveScene()->GetContainer()->Resolve<Corvel::Navigation::Queue::QueueNavigator>(
        UI::NavigatorsId::Modals);
    auto* modal = navigator->Enqueue<UI::Modals::NextLevelModal>();
    engine->Advance(0.5);
    return *modal;
  }

  TestSupport::TestEngine engine;
  std::shared_ptr<Configs::GameConfig> config;
  std::shared_ptr<Game::IGameService> game;
};

TEST_F(GameFlowTest, TheWinModalsCrossLeadsBackToTheGridWithTheNextLevelOpen) {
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
  for (const Kiln::Image* star : Buttons()[0]->GetLayout().stars) lit += star->GetSprite() == Buttons()[0]->GetLayout().fillStar;
  EXPECT_EQ(lit, 3);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[info] Scene loaded: LevelGrid", "[info] Starting level 1",
                                                   "[info] Scene loaded: Level", "[info] Modal shown: NextLevelModal",
                                                   "[info] Scene loaded: LevelGrid"}));
}

TEST_F(GameFlowTest, TheNextLevelAfterTheLastOneIsTheGrid) {
  const int32_t last = static_cast<int32_t>(config->levels.size()) - 1;
  game->TryStartLevel(last);
  engine->RunFrame();
  ASSERT_EQ(ActiveScene(), "Level");
  Click(Win().GetLayout().okButton->Owner());
  EXPECT_EQ(ActiveScene(), "LevelGrid");
  EXPECT_EQ(Buttons().size(), config->levels.size());
}

TEST_F(GameFlowTest, ALevelThatCannotBeStartedLeavesThePlayerOnTheGrid) {
  // Level 3's file was broken when the levels were read; the level before it is finished.
  config->levels[2] = nullptr;
  engine->Prefs().SetInt(Game::GameService::LevelStarsKey(1), 3);
  OpenGrid();
  ASSERT_FALSE(Buttons()[2]->IsLocked());
  TestSupport::LogCapture log;
  Click(Buttons()[2]->Owner());
  EXPECT_EQ(ActiveScene(), "LevelGrid");
  EXPECT_TRUE(log.Contains("[error] Level 3 cannot be started: its file is broken"));
  EXPECT_TRUE(log.Contains("[info] Scene loaded: LevelGrid"));
  EXPECT_EQ(Buttons().size(), config->levels.size());
}

}  // namespace
