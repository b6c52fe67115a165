/*
 * Drives the restart, next-level and settings modals through real pointer clicks and stepped time,
 * and checks what they show, store and ask of the game. Modals mostly come from the scene's
 * navigator, which shows them, closes them and reuses their objects; two tests instantiate a
 * template themselves to time its animations. Effects are read back from the recording game
 * service, the silent audio service, the preference store and the engine's list of opened
 * addresses. Entrance and exit take half a second each, so tests advance the clock by 0.5 before
 * relying on a modal being settled or gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/game_service.h"
#include "modal_scene.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"
#include "support/log_capture.h"
#include "ui/modals/star_pops.h"
#include "support/temp_dir.h"
#include "ui/modals/modal_templates.h"
#include "ui/modals/next_level_modal.h"
#include "ui/modals/restart_level_modal.h"
#include "ui/modals/settings_modal.h"

namespace UiGameTest {
namespace {

using UI::Modals::DefaultModal;
using UI::Modals::NextLevelModal;
using UI::Modals::RestartLevelModal;
using UI::Modals::SettingsModal;

// GoogleTest constructs the fixture anew for each test, so no test sees the engine, scene or
// recorded calls of another.
class ModalsTest : public ::testing::Test, public ModalScene {
 protected:
  // A star counts as lit when it shows the layout's filled sprite; each comparison adds 0 or 1.
  static int LitStars(const RestartLevelModal& modal) {
    int lit = 0;
    for (const Kiln::Image* star : modal.GetLayout().stars) lit += star->GetSprite() == modal.GetLayout().fillStar;
    return lit;
  }
  static float PopupY(const DefaultModal& modal) {
    return modal.GetFrame().popup->GetRectTransform()->AnchoredPosition().y;
  }
  // The popup has a CanvasGroup of its own, apart from the wrapper's, and the two fade on
  // different schedules.
  static float PopupAlpha(const DefaultModal& modal) {
    return modal.GetFrame().popup->Owner().GetComponent<Kiln::CanvasGroup>()->alpha;
  }
};

TEST_F(ModalsTest, RestartModalShowsTheAttemptsStars) {
  struct Case {
    int32_t userScore;
    int32_t levelScore;
    const char* title;
    bool tryAgainShown;
    int litStars;
  };
  // No score gives no star, a score below half the level's gives one, and from half upward two.
  // The half is an integer division, so 1 of 1 compares 1 with 0 and earns two.
  const std::vector<Case> cases = {
      {0, 10, "Ooops", true, 0},
      {4, 10, "Nice try!", false, 1},  // 4 < 10 / 2
      {5, 10, "Nice try!", false, 2},
      {4, 9, "Nice try!", false, 2},  // 9 / 2 is 4
      {1, 1, "Nice try!", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.userScore) + " of " + std::to_string(c.levelScore));
    auto* modal = Navigator().Enqueue<RestartLevelModal>();
    modal->Initialize(c.userScore, c.levelScore);
    EXPECT_EQ(modal->GetLayout().restartText->text, c.title);
    EXPECT_EQ(modal->GetLayout().tryAgainText->Owner().ActiveSelf(), c.tryAgainShown);
    EXPECT_EQ(LitStars(*modal), c.litStars);
    // Closing and then waiting out the exit gives the modal back before the next case enqueues
    // one.
    Navigator().Back();
    Engine().Advance(0.5);
  }
}

TEST_F(ModalsTest, TheEarnedStarsPopInOneByOneEachWithItsSound) {
  struct Case {
    const char* name;
    std::function<DefaultModal*()> enqueue;
    int stars;
  };
  // The restart modal needs its score before time advances, so its cases call Initialize inside
  // the lambda; the next-level modal has three stars without it.
  const std::vector<Case> cases = {
      {"won", [&] { return Navigator().Enqueue<NextLevelModal>(); }, 3},
      {"two stars", [&] {
         auto* modal = Navigator().Enqueue<RestartLevelModal>();
         modal->Initialize(5, 10);
         return modal;
       }, 2},
      {"no burst", [&] {
         auto* modal = Navigator().Enqueue<RestartLevelModal>();
         modal->Initialize(0, 10);
         return modal;
       }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The audio service lives through all the cases, so requests left from the previous one would
    // spoil the count.
    _audioService->requested.clear();
    DefaultModal* modal = c.enqueue();
    auto& pops = *modal->Owner().GetComponent<UI::Modals::StarPops>();
    // The silent service notes a request even though it returns no source, so a sound can be
    // counted without being played. Only star pops are counted, whatever else was requested.
    auto popsHeard = [&] {
      return std::count(_audioService->requested.begin(), _audioService->requested.end(),
                        Services::Audio::AudioSourceType::StarPop);
    };
    // No star has popped at 0.3 s. The checks then fall at 0.6, 0.9 and 1.2 s and expect one, two
    // and three stars, each with its own sound request.
    Engine().Advance(0.3);
    EXPECT_EQ(pops.Popped(), 0);
    for (int star = 1; star <= c.stars; ++star) {
      Engine().Advance(0.3);
      EXPECT_EQ(pops.Popped(), star);
      EXPECT_EQ(popsHeard(), star);
    }
    // A further second shows that no star or sound comes after the earned ones.
    Engine().Advance(1.0);
    EXPECT_EQ(pops.Popped(), c.stars);
    EXPECT_EQ(popsHeard(), c.stars);
    Navigator().Back();
    Engine().Advance(0.5);
  }
}

TEST_F(ModalsTest, RestartModalNeverLowersTheStoredStars) {
  struct Case {
    std::optional<int32_t> stored;
    int32_t userScore;
    int32_t expected;
  };
  // The stored value becomes the larger of the old one and the stars just earned. Out of 10, a
  // score of 5 earns two stars: a stored 1 rises to 2, while a stored 3 stays.
  const std::vector<Case> cases = {
      {std::nullopt, 0, 0}, {1, 0, 1}, {std::nullopt, 4, 1}, {1, 5, 2}, {2, 5, 2}, {3, 5, 3},
  };
  // A level other than 0 shows that the key follows the game's current level; the check on level
  // 0's key below relies on it.
  _gameService->currentLevel = 7;
  const std::string key = Game::GameService::LevelStarsKey(7);
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + (c.stored ? std::to_string(*c.stored) : std::string("nothing")) + ", scored " +
                 std::to_string(c.userScore));
    Prefs().DeleteKey(key);
    if (c.stored) Prefs().SetInt(key, *c.stored);
    Navigator().Enqueue<RestartLevelModal>()->Initialize(c.userScore, 10);
    EXPECT_TRUE(Prefs().HasKey(key));
    // A result of zero stars is written too, and the default of -1 tells a stored 0 from a missing
    // key.
    EXPECT_EQ(Prefs().GetInt(key, -1), c.expected);
    EXPECT_FALSE(Prefs().HasKey(Game::GameService::LevelStarsKey(0)));
    Navigator().Back();
    Engine().Advance(0.5);
  }
}

TEST_F(ModalsTest, ActionButtonsCloseTheModalBeforeCallingTheGame) {
  struct Case {
    const char* name;
    std::function<const Kiln::Button*(ModalScene&)> show;
    std::string call;
  };
  const std::vector<Case> cases = {
      {"restart", [](ModalScene& s) { return s.Show<RestartLevelModal>().GetLayout().restartButton; }, "RestartLevel"},
      {"restart's close", [](ModalScene& s) { return s.Show<RestartLevelModal>().GetFrame().closeButton; }, "ExitLevel"},
      {"next level's ok", [](ModalScene& s) { return s.Show<NextLevelModal>().GetLayout().okButton; },
       "TryStartNextLevel"},
      {"next level's close", [](ModalScene& s) { return s.Show<NextLevelModal>().GetFrame().closeButton; },
       "ExitLevel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _gameService->calls.clear();
    const Kiln::Button* button = c.show(*this);
    // Taken before the click, because afterwards the navigator has no current modal to ask, while
    // the object itself is still needed for the checks on its exit.
    const Kiln::GameObject& modal = Navigator().Current()->Owner();
    bool closedFirst = false;
    // Runs inside the game service's call, so it sees the navigator as the game would at that
    // moment. Checking after the click could not tell which came first.
    _gameService->onCall = [&] { closedFirst = Navigator().Current() == nullptr; };
    Click(*button);
    EXPECT_EQ(_gameService->calls, std::vector<std::string>{c.call});
    EXPECT_TRUE(closedFirst);
    // Handed back to its pool once the exit animation is over.
    EXPECT_TRUE(modal.ActiveSelf());
    Engine().Advance(0.5);
    EXPECT_FALSE(modal.ActiveSelf());
    // The callback refers to a local of this loop pass and must not outlive it.
    _gameService->onCall = nullptr;
  }
}

TEST_F(ModalsTest, AClosingModalTakesNoMoreClicks) {
  auto& modal = Show<RestartLevelModal>();
  Click(*modal.GetFrame().closeButton);
  // At 0.2 s the exit is still running and the modal is still on screen, so the next two clicks
  // land on a modal that is on its way out.
  Engine().Advance(0.2);
  Click(*modal.GetFrame().closeButton);
  Click(*modal.GetLayout().restartButton);
  EXPECT_EQ(_gameService->calls, std::vector<std::string>{"ExitLevel"});
}

TEST_F(ModalsTest, AReusedModalKeepsOneSetOfListeners) {
  auto& first = Show<RestartLevelModal>();
  Click(*first.GetLayout().restartButton);
  Engine().Advance(0.5);
  auto& second = Show<RestartLevelModal>();
  // The second modal is the same object, taken from the pool. Had its listeners been added again
  // on reuse, the second click would record RestartLevel twice and the list would hold three
  // calls.
  EXPECT_EQ(&second, &first);
  Click(*second.GetLayout().restartButton);
  EXPECT_EQ(_gameService->calls, (std::vector<std::string>{"RestartLevel", "RestartLevel"}));
}

TEST_F(ModalsTest, EntranceAndExitReportTheirEndAfterHalfASecond) {
  // A modal of its own, outside the navigator, to drive its animations directly.
  auto& modal = *Kiln::GameObject::Instantiate(*UI::Modals::BuildNextLevelModalTemplate(), &Canvas(),
                                                   &SceneContainer())
                     .GetComponent<NextLevelModal>();
  const Kiln::CanvasGroup& wrapper = *modal.GetFrame().wrapper;
  int appeared = 0;
  int disappeared = 0;

  // The entrance has three overlapping parts: the wrapper has faded in by 0.3 s, the popup reaches
  // its place by 0.4 s and is fully opaque at 0.5 s, when the callback runs.
  modal.OnAppear([&] { ++appeared; });
  EXPECT_EQ(wrapper.alpha, DefaultModal::kHiddenAlpha);
  EXPECT_EQ(PopupY(modal), DefaultModal::kHiddenPopupY);
  Engine().Advance(0.15);
  EXPECT_GT(wrapper.alpha, 0.0f);
  EXPECT_LT(wrapper.alpha, 1.0f);
  Engine().Advance(0.15);
  EXPECT_EQ(wrapper.alpha, DefaultModal::kShownAlpha);
  EXPECT_LT(PopupY(modal), DefaultModal::kShownPopupY);
  Engine().Advance(0.1);
  EXPECT_EQ(PopupY(modal), DefaultModal::kShownPopupY);
  EXPECT_LT(PopupAlpha(modal), DefaultModal::kShownAlpha);
  // 0.45 s in: the wrapper and the position are done, but the callback still waits for the popup's
  // fade.
  Engine().Advance(0.05);
  EXPECT_EQ(appeared, 0);
  Engine().Advance(0.05);
  EXPECT_EQ(PopupAlpha(modal), DefaultModal::kShownAlpha);
  EXPECT_EQ(appeared, 1);

  // The exit keeps the same timetable: wrapper hidden by 0.3 s, popup away by 0.4 s, callback at
  // 0.5 s and not yet at 0.45 s.
  modal.OnDisappear([&] { ++disappeared; });
  Engine().Advance(0.3);
  EXPECT_EQ(wrapper.alpha, DefaultModal::kHiddenAlpha);
  Engine().Advance(0.1);
  EXPECT_EQ(PopupY(modal), DefaultModal::kHiddenPopupY);
  Engine().Advance(0.05);
  EXPECT_EQ(disappeared, 0);
  Engine().Advance(0.05);
  EXPECT_EQ(PopupAlpha(modal), DefaultModal::kHiddenAlpha);
  EXPECT_EQ(disappeared, 1);
  EXPECT_EQ(appeared, 1);
}

TEST_F(ModalsTest, AnExitDuringTheEntranceReportsOnlyTheExitAndEndsHidden) {
  auto& modal = *Kiln::GameObject::Instantiate(*UI::Modals::BuildRestartLevelModalTemplate(), &Canvas(),
                                                   &SceneContainer())
                     .GetComponent<RestartLevelModal>();
  int appeared = 0;
  int disappeared = 0;
  modal.OnAppear([&] { ++appeared; });
  Engine().Advance(0.2);
  modal.OnDisappear([&] { ++disappeared; });
  // One second covers both the 0.3 s the entrance had left and the whole exit, so a leftover
  // entrance step would have had time to report or to show the modal again.
  Engine().Advance(1.0);
  EXPECT_EQ(appeared, 0);
  EXPECT_EQ(disappeared, 1);
  EXPECT_EQ(modal.GetFrame().wrapper->alpha, DefaultModal::kHiddenAlpha);
  EXPECT_EQ(PopupAlpha(modal), DefaultModal::kHiddenAlpha);
  EXPECT_EQ(PopupY(modal), DefaultModal::kHiddenPopupY);
}

class SettingsModalTest : public ModalsTest {
 protected:
  // Keeps the engine's URL opener from reaching a real browser: no program is found on PATH.
  void SetUp() override {
    const char* path = std::getenv("PATH");
    // Copied before setenv replaces the value. getenv returns null when PATH is unset, and a
    // std::string cannot be built from null.
    _savedPath = path ? path : "";
    setenv("PATH", _emptyDir.Path().c_str(), 1);
  }
  // The environment belongs to the whole process, so a PATH left changed would reach the tests
  // that run after this one.
  void TearDown() override { setenv("PATH", _savedPath.c_str(), 1); }

  static const Kiln::Sprite& Shown(const Kiln::Button* button) {
    return button->Owner().GetComponent<Kiln::Image>()->GetSprite();
  }

 private:
  TestSupport::TempDir _emptyDir;
  std::string _savedPath;
};

TEST_F(SettingsModalTest, TogglingTwiceLeavesTheSwitchAndItsSpriteAsTheyWere) {
  using L = SettingsModal::Layout;
  using Services::Settings::ISettingsService;
  // Pointers to members let one test body cover both switches: each case names the getter, button,
  // sprites and label to use.
  struct Case {
    const char* name;
    bool (ISettingsService::*status)();
    Kiln::Button* L::*button;
    Kiln::Sprite L::*enabled;
    Kiln::Sprite L::*disabled;
    Kiln::Text* L::*label;
    std::string labelName;
  };
  const std::vector<Case> cases = {
      {"sound", &ISettingsService::GetSoundStatus, &L::soundButton, &L::enableSoundSprite, &L::disableSoundSprite,
       &L::soundLabel, "Music"},
      {"vibration", &ISettingsService::GetVibrationStatus, &L::vibrationButton, &L::enableVibrationSprite,
       &L::disableVibrationSprite, &L::vibrationLabel, "Vibration"},
  };
  // One switch on and one off, so each sprite is seen chosen from either state.
  _settingsService->SetVibrationStatus(false);
  const L& layout = Show<SettingsModal>().GetLayout();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // shared_ptr has no ->* operator, hence the dereference followed by .*; the outer parentheses
    // are needed because a call binds tighter than .* does.
    const bool initial = ((*_settingsService).*c.status)();
    auto sprite = [&](bool on) { return on ? layout.*c.enabled : layout.*c.disabled; };
    // The state is written on the button too, not told by its colour alone.
    auto label = [&](bool on) { return c.labelName + (on ? ": On" : ": Off"); };
    const Kiln::Button* button = layout.*c.button;
    EXPECT_EQ(Shown(button), sprite(initial));
    EXPECT_EQ((layout.*c.label)->text, label(initial));
    Click(*button);
    EXPECT_EQ(((*_settingsService).*c.status)(), !initial);
    EXPECT_EQ(Shown(button), sprite(!initial));
    EXPECT_EQ((layout.*c.label)->text, label(!initial));
    EXPECT_EQ(_audioService->sfxLevel, 1.0f);  // the sound effects keep their switch
    Click(*button);
    EXPECT_EQ(((*_settingsService).*c.status)(), initial);
    EXPECT_EQ(Shown(button), sprite(initial));
  }
  // Two toggles also restore what lies behind the switches: music is back at full level, and
  // vibration, which was turned off before the modal opened, is off again.
  EXPECT_EQ(_audioService->musicLevel, 1.0f);
  EXPECT_FALSE(_vibrationService->IsAvailable());
}

TEST_F(SettingsModalTest, TheEffectsSwitchBesideTheSoundButtonSwitchesTheSoundEffectsOnly) {
  const SettingsModal::Layout& layout = Show<SettingsModal>().GetLayout();
  EXPECT_EQ(layout.sfxLabel->text, "Effects: On");
  Click(*layout.sfxButton);
  EXPECT_FALSE(_settingsService->GetSFXStatus());
  EXPECT_EQ(_audioService->sfxLevel, 0.0f);
  EXPECT_EQ(layout.sfxLabel->text, "Effects: Off");
  // The effects button shows the same off sprite as the music button, so the label is what tells
  // them apart.
  EXPECT_EQ(Shown(layout.sfxButton), layout.disableSoundSprite);
  EXPECT_EQ(_audioService->musicLevel, 1.0f);
  EXPECT_EQ(layout.soundLabel->text, "Music: On");
  Click(*layout.sfxButton);
  EXPECT_TRUE(_settingsService->GetSFXStatus());
  EXPECT_EQ(_audioService->sfxLevel, 1.0f);
}

TEST_F(SettingsModalTest, LinksOpenTheGamesPagesUnderTheBaseAddress) {
  using L = SettingsModal::Layout;
  struct Case {
    const char* base;
    Kiln::Button* L::*button;
    const char* url;
  };
  // The last case has a base that ends in a slash: the joined address must still have a single
  // slash before the page name.
  const std::vector<Case> cases = {
      {"https://pages.example/chainburst", &L::privacyPolicyButton, "https://pages.example/chainburst/privacy-policy.html"},
      {"https://pages.example/chainburst", &L::termsOfuseButton, "https://pages.example/chainburst/terms-of-use.html"},
      {"https://pages.example/", &L::termsOfuseButton, "https://pages.example/terms-of-use.html"},
  };
  const L& layout = Show<SettingsModal>().GetLayout();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Changed while the modal is already open, so the address has to be read at the press and not
    // when the modal was shown.
    _webPages->baseUrl = c.base;
    // The engine's list keeps growing over the cases, so each press is measured against the length
    // just before it.
    const size_t opened = Engine().OpenedUrls().size();
    TestSupport::LogCapture log;
    Click(*(layout.*c.button));
    ASSERT_EQ(Engine().OpenedUrls().size(), opened + 1);
    EXPECT_EQ(Engine().OpenedUrls().back(), c.url);
    // Said on every press, for a window that has no browser to show it.
    EXPECT_TRUE(log.Contains(std::string("[info] Opening ") + c.url));
  }
  // The modal stays open behind the browser.
  EXPECT_NE(dynamic_cast<SettingsModal*>(Navigator().Current()), nullptr);
}

TEST_F(SettingsModalTest, WithoutABaseAddressNoPageOpensAndTheErrorSaysWhy) {
  _webPages->baseUrl = "";
  const auto& layout = Show<SettingsModal>().GetLayout();
  // Capturing starts once the modal is up, so the expected error has to come from the click.
  TestSupport::LogCapture log;
  Click(*layout.privacyPolicyButton);
  EXPECT_TRUE(Engine().OpenedUrls().empty());
  EXPECT_TRUE(log.Contains(
      "[error] Cannot open /privacy-policy.html: the web pages' base address is not set (baseUrl is empty)"));
}

TEST_F(ModalsTest, SettingsWidgetOpensTheSettingsModalThatClosesWithoutLeavingTheLevel) {
  Click(*Widget().SettingsButton());
  auto* shown = dynamic_cast<SettingsModal*>(Navigator().Current());
  // The cast gives null both when nothing is shown and when another modal is, and the test must
  // stop there before using the pointer.
  ASSERT_NE(shown, nullptr);
  Engine().Advance(0.5);
  Click(*shown->GetFrame().closeButton);
  EXPECT_EQ(Navigator().Current(), nullptr);
  // The close buttons of the restart and next-level modals call ExitLevel; closing the settings
  // must call nothing.
  EXPECT_TRUE(_gameService->calls.empty());
}

}  // namespace
}  // namespace UiGameTest
