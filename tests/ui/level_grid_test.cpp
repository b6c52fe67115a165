#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "configs/game_config.h"
#include "game/game_service.h"
#include "modal_scene.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"
#include "ui/level_grid/level_button.h"
#include "ui/level_grid/level_grid_manager.h"
#include "ui/level_grid/level_grid_scene.h"
#include "ui/level_grid/locked_level_hint.h"
#include "ui/level_grid/page_indicator.h"
#include "ui/level_grid/page_swiper.h"
#include "ui/level_grid/play_next_widget.h"
#include "ui/modals/settings_modal.h"
#include "ui/navigators_id.h"

namespace UiGameTest {
namespace {

using Kiln::GameObject;
using Kiln::Vec2;
using UI::LevelGrid::LevelButton;
using UI::LevelGrid::LevelGridManager;
using UI::LevelGrid::PageSwiper;

constexpr float kScreenWidth = 720.0f;
constexpr double kFrame = 1.0 / 60.0;

// The real level-selection scene over `levels` configured levels, with a recording game service.
class LevelGridTest : public ::testing::Test, public UiTestBase {
 protected:
  void Load(int levels) {
    auto config = std::make_shared<Configs::GameConfig>();
    for (int i = 0; i < levels; ++i) config->levels.push_back(std::make_shared<Configs::Level::LevelConfig>());
    if (!_configBound) _engine->ProjectContainer().BindInstance(config);
    _configBound = true;
    if (!_engine->Scenes().IsRegistered("LevelGrid")) {
      _engine->Scenes().RegisterScene("LevelGrid", 1, UI::LevelGrid::BuildLevelGridScene);
    }
    _engine->Scenes().LoadSceneAsync("LevelGrid", Kiln::LoadSceneMode::Single);
    _engine->RunFrame();
  }

  GameObject& Holder() { return *GameObject::Find("LevelHolder"); }
  PageSwiper& Swiper() { return *Holder().GetComponent<PageSwiper>(); }
  float HolderX() { return Holder().GetTransform().LocalPosition().x; }
  std::vector<LevelButton*> Buttons() {
    std::vector<LevelButton*> buttons;
    Holder().GetComponentsInChildren(buttons);
    return buttons;
  }
  LevelButton& Button(int level) { return *Buttons().at(level); }
  int LitStars(const LevelButton& button) {
    int lit = 0;
    for (const Kiln::Image* star : button.GetLayout().stars) lit += star->GetSprite() == button.GetLayout().fillStar;
    return lit;
  }
  void Press(const LevelButton& button) { Click(*button.Owner().GetComponent<Kiln::Button>()); }

  // A drag of the real input: the finger goes down at `from`, moves to `from + (dx, 0)` in
  // `steps` frames and lifts there.
  void Swipe(Vec2 from, float dx, int steps = 6) {
    Kiln::Input& input = _engine->Input();
    input.InjectTouch(Kiln::TouchAction::Down, 0, from);
    _engine->RunFrame(kFrame);
    for (int i = 1; i <= steps; ++i) {
      input.InjectTouch(Kiln::TouchAction::Move, 0, from + Vec2{dx * static_cast<float>(i) / steps, 0.0f});
      _engine->RunFrame(kFrame);
    }
    input.InjectTouch(Kiln::TouchAction::Up, 0, from + Vec2{dx, 0.0f});
    _engine->RunFrame(kFrame);
  }
  // Between the buttons of the first row, on the holder's swipe area.
  static Vec2 Gap() { return {252.0f, 420.0f}; }

  bool _configBound = false;
};

struct LayoutCase {
  int levels;
  std::vector<int> perPage;
};

class LevelGridLayoutTest : public LevelGridTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LevelGridLayoutTest, LevelsAreLaidOutNineToANamedPage) {
  const LayoutCase& c = GetParam();
  Load(c.levels);
  const auto& pages = Holder().Children();
  ASSERT_EQ(pages.size(), c.perPage.size());
  EXPECT_EQ(Swiper().totalPages, static_cast<int>(c.perPage.size()));
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(pages[i]->Name(), "Page-" + std::to_string(i));
    EXPECT_EQ(pages[i]->Children().size(), static_cast<size_t>(c.perPage[i]));
    EXPECT_EQ(pages[i]->GetTransform().LocalPosition().x, kScreenWidth * static_cast<float>(i));
  }
  std::vector<LevelButton*> buttons = Buttons();
  ASSERT_EQ(buttons.size(), static_cast<size_t>(c.levels));
  for (int k = 0; k < c.levels; ++k) {
    SCOPED_TRACE("level index " + std::to_string(k));
    const LevelButton& button = *buttons[k];
    EXPECT_EQ(button.LevelNum(), k);
    EXPECT_EQ(button.GetLayout().numLevelText->text, std::to_string(k + 1));
    EXPECT_EQ(button.Owner().Parent(), pages[k / 9].get());
    // Row by row from the upper left, three to a row, each page one screen further right; a
    // page of fewer than three buttons centres them.
    Kiln::Rect rect = button.Owner().GetComponent<Kiln::RectTransform>()->ScreenRect();
    Kiln::Rect first = buttons[0]->Owner().GetComponent<Kiln::RectTransform>()->ScreenRect();
    auto centring = [&](int page) { return (3 - std::min(3, c.perPage[page])) * 216.0f / 2.0f; };
    EXPECT_NEAR(rect.x - first.x, (k % 3) * 216.0f + (k / 9) * kScreenWidth + centring(k / 9) - centring(0),
                0.01f);
    EXPECT_NEAR(rect.y - first.y, (k % 9 / 3) * 220.0f, 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelGridLayoutTest,
                         ::testing::Values(LayoutCase{20, {9, 9, 2}}, LayoutCase{9, {9}}, LayoutCase{10, {9, 1}},
                                           LayoutCase{1, {1}}, LayoutCase{0, {}}));

// What the stored progress keys make of the buttons of a 12-level grid.
TEST_F(LevelGridTest, ButtonsShowTheStoredProgress) {
  using Game::GameService;
  struct Stored {
    std::string key;
    std::optional<int32_t> number;
    std::string text;
  };
  struct Case {
    const char* name;
    std::vector<Stored> stored;
    std::vector<bool> open;  // of the first buttons; the rest are locked
    std::vector<int> lit;    // lit stars of the first buttons; the rest light none
  };
  auto stars = [](int level) { return GameService::LevelStarsKey(level); };
  const int32_t kMax = std::numeric_limits<int32_t>::max();
  const std::vector<Case> cases = {
      {"fresh install", {}, {true, false}, {}},
      {"level 0 finished", {{stars(0), 3, ""}}, {true, true, false}, {3}},
      {"level 0 failed with 2 stars", {{stars(0), 2, ""}}, {true, false}, {2}},
      // The button after the furthest level reached shows its own stars.
      {"stars stored for the next level", {{stars(0), 3, ""}, {stars(1), 2, ""}}, {true, true, false}, {3, 2}},
      {"a star count of 4 lights none and still opens the next",
       {{stars(0), 4, ""}}, {true, true, false}, {0}},
      {"a star count of 9", {{stars(0), 9, ""}}, {true, true, false}, {0}},
      {"a negative star count", {{stars(0), -1, ""}}, {true, false}, {0}},
      {"three levels finished",
       {{GameService::kLevelIndexKey, 2, ""}, {GameService::kLastSelectedLevelKey, 2, ""}, {stars(0), 3, ""},
        {stars(1), 3, ""}, {stars(2), 3, ""}},
       {true, true, true, true, false},
       {3, 3, 3, 0}},
      // Past the furthest level a button opens on its predecessor's stars alone and lights none.
      {"stars stored far ahead", {{stars(6), 3, ""}, {stars(7), 2, ""}},
       {true, false, false, false, false, false, false, true, false}, {}},
      {"a negative level index", {{GameService::kLevelIndexKey, -5, ""}, {GameService::kLastSelectedLevelKey, -7, ""}},
       {true, false}, {}},
      {"the largest level index", {{GameService::kLevelIndexKey, kMax, ""}, {stars(0), 3, ""}, {stars(1), 1, ""}},
       {true, true, false}, {3, 1}},
      {"text under the progress keys",
       {{GameService::kLevelIndexKey, std::nullopt, "three"}, {stars(0), std::nullopt, "3"}}, {true, false}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs().DeleteAll();
    for (const Stored& s : c.stored) {
      if (s.number) {
        Prefs().SetInt(s.key, *s.number);
      } else {
        Prefs().SetString(s.key, s.text);
      }
    }
    // Every visit of the scene builds the buttons anew from the stored keys.
    Load(12);
    std::vector<LevelButton*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 12u);
    for (int k = 0; k < 12; ++k) {
      SCOPED_TRACE("button " + std::to_string(k));
      bool open = k < static_cast<int>(c.open.size()) && c.open[k];
      EXPECT_EQ(buttons[k]->IsLocked(), !open);
      EXPECT_EQ(buttons[k]->GetLayout().lockBadge->ActiveSelf(), !open);
      EXPECT_EQ(LitStars(*buttons[k]), k < static_cast<int>(c.lit.size()) ? c.lit[k] : 0);
    }
  }
}

TEST_F(LevelGridTest, OnlyAnOpenButtonStartsItsLevel) {
  Prefs().SetInt(Game::GameService::LevelStarsKey(0), 3);
  Load(20);
  Press(Button(2));
  Press(Button(1));
  Press(Button(0));
  EXPECT_EQ(_gameService->calls, (std::vector<std::string>{"TryStartLevel 1", "TryStartLevel 0"}));
}

TEST_F(LevelGridTest, ADoubleTapStartsTheLevelOnceWhileItsLoadIsPending) {
  Load(3);
  // Both taps of a quick double tap are read in one frame, before the level's scene loads.
  Press(Button(0));
  Press(Button(0));
  EXPECT_EQ(_gameService->calls, (std::vector<std::string>{"TryStartLevel 0"}));
  // Nothing replaced the grid (this game service loads no scene): the button works again.
  Engine().RunFrame();
  Press(Button(0));
  EXPECT_EQ(_gameService->calls, (std::vector<std::string>{"TryStartLevel 0", "TryStartLevel 0"}));
}

TEST_F(LevelGridTest, AStartThatThrowsLeavesTheGridUsable) {
  Load(3);
  bool fail = true;
  _gameService->onCall = [&] {
    if (fail) throw std::runtime_error("the level scene is missing");
  };
  Kiln::Input& input = Engine().Input();
  Vec2 centre = Button(0).Owner().GetComponent<Kiln::RectTransform>()->ScreenRect().Center();
  input.InjectTouch(Kiln::TouchAction::Down, 0, centre);
  Engine().RunFrame();
  input.InjectTouch(Kiln::TouchAction::Up, 0, centre);
  // Wherever the frame loop reports the error, the press is over and the button unchanged.
  try {
    Engine().RunFrame();
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(Button(0).Owner().GetComponent<Kiln::Button>()->IsPressed());
  EXPECT_FALSE(Button(0).IsLocked());
  fail = false;
  Press(Button(0));
  EXPECT_EQ(_gameService->calls, (std::vector<std::string>{"TryStartLevel 0", "TryStartLevel 0"}));
}

TEST_F(LevelGridTest, ADragThatStartsOnAButtonSwipesAndStartsNothing) {
  Load(20);
  Vec2 onButton = Button(0).Owner().GetComponent<Kiln::RectTransform>()->ScreenRect().Center();
  Swipe(onButton, -200.0f);
  Engine().Advance(0.6);
  EXPECT_TRUE(_gameService->calls.empty());
  EXPECT_EQ(Swiper().CurrentPage(), 2);
}

TEST_F(LevelGridTest, TheHolderFollowsTheFingerHorizontally) {
  Load(20);
  Kiln::Input& input = Engine().Input();
  input.InjectTouch(Kiln::TouchAction::Down, 0, Gap());
  Engine().RunFrame();
  for (Vec2 to : {Vec2{200.0f, 480.0f}, Vec2{100.0f, 300.0f}, Vec2{300.0f, 420.0f}}) {
    input.InjectTouch(Kiln::TouchAction::Move, 0, to);
    Engine().RunFrame();
    EXPECT_EQ(HolderX(), to.x - Gap().x);
    EXPECT_EQ(Holder().GetComponent<Kiln::RectTransform>()->AnchoredPosition().y, -20.0f);
  }
  input.InjectTouch(Kiln::TouchAction::Up, 0, {300.0f, 420.0f});
  Engine().RunFrame();
}

// A swipe changes page when it covers a fifth of the screen's width, but never past the first or
// last page; the holder then settles on its page.
TEST_F(LevelGridTest, ASwipeChangesPageFromAFifthOfTheScreen) {
  struct Case {
    const char* name;
    int startPage;
    float dx;
    int page;
  };
  const std::vector<Case> cases = {
      {"19% to the left snaps back", 1, -0.19f * kScreenWidth, 1},
      {"20% to the left", 1, -0.2f * kScreenWidth, 2},
      {"20% to the right", 2, 0.2f * kScreenWidth, 1},
      {"19% to the right snaps back", 2, 0.19f * kScreenWidth, 2},
      {"to the right of the first page", 1, 0.5f * kScreenWidth, 1},
      {"to the left of the last page", 3, -0.5f * kScreenWidth, 3},
      {"the whole screen goes one page", 1, -0.9f * kScreenWidth, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(20);
    for (int page = 1; page < c.startPage; ++page) Swipe(Gap(), -300.0f);
    Engine().Advance(0.6);
    ASSERT_EQ(Swiper().CurrentPage(), c.startPage);
    Swipe(Gap(), c.dx);
    float target = -kScreenWidth * static_cast<float>(c.page - 1);
    EXPECT_EQ(Swiper().CurrentPage(), c.page);
    EXPECT_EQ(Swiper().PanelLocation().x, target) << "the resting place is set at once";
    EXPECT_EQ(Swiper().RunningAnimations(), 1u);
    Engine().Advance(0.5);
    EXPECT_EQ(HolderX(), target);
    EXPECT_EQ(Swiper().RunningAnimations(), 0u);
  }
}

TEST_F(LevelGridTest, TheHolderSettlesOnASmoothstepCurve) {
  Load(20);
  auto& swiper = Swiper();
  swiper.SmoothMove({0.0f, 0.0f, 0.0f}, {-720.0f, 0.0f, 0.0f}, 0.5f);
  // 1/60 s frames: after 7.5 of the 30 frames t is 1/4 and the holder a tenth and a half of the way.
  struct Point {
    int frames;
    float share;
  };
  int done = 0;
  for (Point p : {Point{6, 0.104f}, Point{15, 0.5f}, Point{24, 0.896f}, Point{30, 1.0f}}) {
    for (; done < p.frames; ++done) Engine().RunFrame(kFrame);
    EXPECT_NEAR(HolderX(), -720.0f * p.share, 0.5f) << p.frames << " frames";
  }
  Engine().RunFrame(kFrame);
  EXPECT_EQ(HolderX(), -720.0f) << "the last step lands exactly";
  EXPECT_EQ(swiper.RunningAnimations(), 0u);

  // A duration that is no positive number lands at the next step.
  for (float seconds : {0.0f, -1.0f, std::nanf("")}) {
    swiper.SmoothMove({-720.0f, 0.0f, 0.0f}, {-100.0f, 0.0f, 0.0f}, seconds);
    Engine().RunFrame(kFrame);
    EXPECT_EQ(HolderX(), -100.0f);
    EXPECT_EQ(swiper.RunningAnimations(), 0u);
  }
}

// A drag during the settling animation starts a second one alongside it; each moves the holder
// every frame until it ends, and the one that ends last decides where the holder stays.
TEST_F(LevelGridTest, OverlappingSettlingAnimationsRunSideBySide) {
  Load(20);
  auto& swiper = Swiper();
  swiper.easing = 1.0f;
  Swipe(Gap(), -200.0f);  // to page 2 over a second
  Engine().Advance(0.2);
  swiper.easing = 0.2f;
  Swipe(Gap(), 200.0f);   // back to page 1 over a fifth of a second
  EXPECT_EQ(swiper.CurrentPage(), 1);
  EXPECT_EQ(swiper.PanelLocation().x, 0.0f);
  EXPECT_EQ(swiper.RunningAnimations(), 2u);
  Engine().Advance(0.25);
  EXPECT_EQ(swiper.RunningAnimations(), 1u);
  EXPECT_GT(HolderX(), -720.0f);
  Engine().Advance(0.6);
  EXPECT_EQ(swiper.RunningAnimations(), 0u);
  // The first animation ended last: the holder rests on page 2's place while page 1 is current.
  EXPECT_EQ(HolderX(), -720.0f);
  EXPECT_EQ(swiper.CurrentPage(), 1);
}

TEST_F(LevelGridTest, ThePageDotsFollowTheCurrentPage) {
  Load(20);
  Engine().RunFrame();
  auto* indicator = GameObject::Find("PageIndicator")->GetComponent<UI::LevelGrid::PageIndicator>();
  ASSERT_EQ(indicator->Dots().size(), 3u);
  auto current = [&] {
    int lit = -1;
    for (size_t i = 0; i < indicator->Dots().size(); ++i) {
      if (indicator->Dots()[i]->GetSprite().name == "page_dot_current") lit = static_cast<int>(i);
    }
    return lit;
  };
  EXPECT_EQ(current(), 0);
  Swipe(Gap(), -300.0f);
  EXPECT_EQ(current(), 1);
}

TEST_F(LevelGridTest, ALockedPressSaysForTwoSecondsWhichLevelOpensItAndShakesItsLock) {
  Prefs().SetInt(Game::GameService::LevelStarsKey(3), 2);
  Prefs().SetInt(Game::GameService::LevelStarsKey(4), 3);
  Load(20);
  auto& hint = *Button(0).GetLayout().lockedHint;
  EXPECT_FALSE(hint.Owner().ActiveSelf());
  LevelButton& locked = Button(4);
  ASSERT_TRUE(locked.IsLocked());
  auto* lock = locked.GetLayout().lockBadge->GetComponent<Kiln::RectTransform>();
  const Vec2 rest = lock->AnchoredPosition();
  Press(locked);
  EXPECT_TRUE(_gameService->calls.empty());
  ASSERT_TRUE(hint.Owner().ActiveSelf());
  EXPECT_EQ(hint.GetText().text, "Three stars on level 4 open level 5");
  float moved = 0.0f;
  for (int frame = 0; frame < 20; ++frame) {
    Engine().RunFrame(kFrame);
    moved = std::max(moved, std::fabs(lock->AnchoredPosition().x - rest.x));
    EXPECT_EQ(lock->AnchoredPosition().y, rest.y);
  }
  EXPECT_GT(moved, 3.0f);
  Engine().Advance(1.5, kFrame);
  EXPECT_TRUE(hint.Owner().ActiveSelf());
  EXPECT_EQ(lock->AnchoredPosition(), rest);
  Engine().Advance(0.2, kFrame);
  EXPECT_FALSE(hint.Owner().ActiveSelf());
  // An open button says nothing.
  Press(Button(0));
  EXPECT_FALSE(hint.Owner().ActiveSelf());
}

// The "Play N" button and the marked page dot from the stored stars of a 20-level grid.
TEST_F(LevelGridTest, ThePlayButtonStartsTheNextLevelToPlayAndTheDotsMarkItsPage) {
  struct Case {
    const char* name;
    std::vector<int> stars;  // stored per level index, from 0
    int next;                // -1: no button
  };
  const std::vector<Case> cases = {
      {"fresh install", {}, 0},
      {"ten levels finished", std::vector<int>(10, 3), 10},
      {"a failed attempt keeps the level next", {3, 3, 2}, 2},
      {"a level replayed further on", {3, 0, 0, 0, 3}, 1},
      {"every level finished", std::vector<int>(20, 3), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int k = 0; k < 20; ++k) Prefs().SetInt(Game::GameService::LevelStarsKey(k), k < static_cast<int>(c.stars.size()) ? c.stars[k] : 0);
    _gameService->calls.clear();
    Load(20);
    Engine().RunFrame();
    EXPECT_EQ(UI::LevelGrid::PlayNextWidget::NextLevelToPlay(Prefs(), 20), c.next);
    GameObject* play = GameObject::Find("PlayNextButton");
    auto* indicator = GameObject::Find("PageIndicator")->GetComponent<UI::LevelGrid::PageIndicator>();
    if (c.next < 0) {
      EXPECT_EQ(play, nullptr);
      continue;
    }
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetComponentInChildren<Kiln::Text>()->text, "Play " + std::to_string(c.next + 1));
    // The grid still opens on page 1, the ring on the page that holds the level.
    EXPECT_EQ(Swiper().CurrentPage(), 1);
    ASSERT_NE(indicator->Marker(), nullptr);
    EXPECT_TRUE(indicator->Marker()->Owner().ActiveSelf());
    EXPECT_EQ(indicator->Marker()->GetRectTransform()->AnchoredPosition(),
              indicator->Dots().at(c.next / 9)->GetRectTransform()->AnchoredPosition());
    Click(*play->GetComponent<Kiln::Button>());
    EXPECT_EQ(_gameService->calls, (std::vector<std::string>{"TryStartLevel " + std::to_string(c.next)}));
  }
}

TEST_F(LevelGridTest, LeavingTheSceneDuringASwipeOrItsAnimationIsSafe) {
  Load(20);
  Swipe(Gap(), -300.0f);
  ASSERT_EQ(Swiper().RunningAnimations(), 1u);
  // A new visit replaces the scene in the middle of the animation and of a second drag.
  Engine().Input().InjectTouch(Kiln::TouchAction::Down, 0, Gap());
  Engine().RunFrame();
  Engine().Input().InjectTouch(Kiln::TouchAction::Move, 0, Gap() - Vec2{100.0f, 0.0f});
  Load(20);
  Engine().Input().InjectTouch(Kiln::TouchAction::Move, 0, Gap() - Vec2{200.0f, 0.0f});
  Engine().RunFrame();
  Engine().Input().InjectTouch(Kiln::TouchAction::Up, 0, Gap() - Vec2{200.0f, 0.0f});
  Engine().Advance(0.6);
  EXPECT_EQ(Swiper().CurrentPage(), 1) << "each visit starts on page 1";
  EXPECT_EQ(HolderX(), 0.0f);
}

TEST_F(LevelGridTest, TheSettingsWidgetOpensTheSettingsModal) {
  Load(3);
  auto* widget = GameObject::Find("SettingsWidget")->GetComponent<UI::Widgets::SettingsWidget>();
  Click(*widget->SettingsButton());
  Engine().Advance(0.5);
  Kiln::Container& scene = *Engine().Scenes().ActiveScene()->GetContainer();
  auto navigator = scene.Resolve<Corvel::Navigation::Queue::QueueNavigator>(UI::NavigatorsId::Modals);
  ASSERT_NE(navigator->Current(), nullptr);
  EXPECT_NE(dynamic_cast<UI::Modals::SettingsModal*>(navigator->Current()), nullptr);
  // The modal lies over the grid: a press on a level button under it reaches the modal instead.
  Press(Button(0));
  EXPECT_TRUE(_gameService->calls.empty());
}

}  // namespace
}  // namespace UiGameTest
