/*
 * Gives tests of whole screens a running engine and the steps to move through it: open the level
 * grid, click an element, win the level. The constructor registers the scenes and fills the
 * project container; later steps resolve what they need from there or from the active scene's
 * container, so tests act on the same objects as the screens.
 */
#pragma once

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

namespace GameFlow {

using UI::LevelGrid::LevelButton;

// The application's own scenes and services on the authored configuration, without the bootstrap
// sequence: every path through the game's screens, driven by clicks of the event system.
class GameFlowTest : public ::testing::Test {
 protected:
  GameFlowTest() {
    App::RegisterScenes(engine->Scenes());
    Kiln::Container& project = engine->ProjectContainer();
    // The loader, page settings and configs are bound before the services are installed, and the
    // two Resolve calls come last because they need those bindings.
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
  // Tests rely on child order being level order, so index 0 is level 1. The grid must be the
  // active scene, and the pointers are good only until it is left or loaded again.
  std::vector<LevelButton*> Buttons() {
    std::vector<LevelButton*> buttons;
    Kiln::GameObject::Find("LevelHolder")->GetComponentsInChildren(buttons);
    return buttons;
  }
  // The position is read once at the start, as the click may destroy the element. Press and
  // release get a frame each so that they arrive as separate events, and the third frame gives a
  // scene change they asked for time to happen.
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
    // Gives the modal time to appear before a test clicks on it. Use the returned reference before
    // leaving the scene.
    engine->Advance(0.5);
    return *modal;
  }

  TestSupport::TestEngine engine;
  std::shared_ptr<Configs::GameConfig> config;
  std::shared_ptr<Game::IGameService> game;
};

}  // namespace GameFlow
