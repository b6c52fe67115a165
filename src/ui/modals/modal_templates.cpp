/*
 * Builds the object tree of each modal in code. Each builder gets the common frame from
 * BuildShell, adds its own content under the popup, collects pointers to the parts the modal has
 * to drive in a Layout, and attaches the modal component to the root through AddModal. The caller
 * receives the root, which owns the whole tree; the pointers in Frame and Layout only refer into
 * it. Positions are offsets from the centre of the parent, with y growing upwards.
 */
#include "ui/modals/modal_templates.h"

#include "platform/ui/canvas_group.h"
#include "ui/modals/game_complete_modal.h"
#include "ui/modals/next_level_modal.h"
#include "ui/modals/pause_modal.h"
#include "ui/modals/quit_game_modal.h"
#include "ui/modals/restart_level_modal.h"
#include "ui/modals/settings_modal.h"
#include "ui/modals/star_pops.h"
#include "ui/ui_kit.h"

namespace UI::Modals {
namespace {

using Kiln::GameObject;
using Kiln::Vec2;

// Shared by all popups; only the height differs between them. The widest content, the 500-wide
// unlock line, still leaves 30 at each side.
constexpr float kPopupWidth = 560.0f;
constexpr Vec2 kCloseButtonSize{84.0f, 84.0f};
constexpr Vec2 kActionButtonSize{340.0f, 110.0f};
constexpr Vec2 kStarSize{112.0f, 112.0f};
constexpr float kStarSpacing = 144.0f;

// What BuildShell hands to a builder. Only root owns anything: frame and content point into its
// tree, so they hold for as long as root, or whoever takes it over, keeps that tree alive.
struct ModalShell {
  std::unique_ptr<GameObject> root;
  DefaultModal::Frame frame;
  Kiln::Transform* content = nullptr;
};

// The root, the dimmed wrapper and the hidden popup with its close button in the upper right corner.
ModalShell BuildShell(const char* name, float popupHeight) {
  ModalShell shell;
  shell.root = GameObject::CreateTemplate(name);
  // The root fills its parent, so the stretched wrapper below it can cover the whole navigator
  // area.
  shell.root->AddComponent<Kiln::RectTransform>().Stretch();

  GameObject& wrapper = Kit::AddStretchedElement(shell.root->GetTransform(), "Wrapper");
  Kit::AddImage(wrapper, Kiln::Sprite::Shape(Kiln::SpriteShape::Rect, Kit::kDimColor, "dim"));
  auto& wrapperGroup = wrapper.AddComponent<Kiln::CanvasGroup>();
  // The template starts in the hidden state that DefaultModal::OnAppear animates from, so nothing
  // flashes up before the entrance begins.
  wrapperGroup.alpha = DefaultModal::kHiddenAlpha;

  GameObject& popup = Kit::AddElement(wrapper.GetTransform(), "Popup", {kPopupWidth, popupHeight},
                                      {0.0f, DefaultModal::kHiddenPopupY});
  auto& popupImage = Kit::AddImage(popup, Kiln::Sprite::RoundedRect(0.08f, Kit::kPanelColor, "popup"));
  // DefaultModal looks this group up on the popup image's own object and throws if it is missing,
  // so it has to be added here and not on a child.
  popup.AddComponent<Kiln::CanvasGroup>().alpha = DefaultModal::kHiddenAlpha;

  // Centre of the button, leaving 18 between it and the popup's edges: for a height of 600, x =
  // 280 - 42 - 18 = 220 and y = 300 - 42 - 18 = 240.
  Vec2 corner{kPopupWidth / 2.0f - kCloseButtonSize.x / 2.0f - 18.0f, popupHeight / 2.0f - kCloseButtonSize.y / 2.0f - 18.0f};
  auto& close = Kit::AddButton(popup.GetTransform(), "CloseButton", Kit::Disc(Kit::kCloseColor, "close"),
                               kCloseButtonSize, corner, "\u00D7", 58.0f);

  // The order follows the fields of DefaultModal::Frame: wrapper, popup, close button.
  shell.frame = {&wrapperGroup, &popupImage, &close};
  shell.content = &popup.GetTransform();
  return shell;
}

// Three star images in a row centred at height `y`.
std::array<Kiln::Image*, 3> AddStars(Kiln::Transform& parent, float y, const Kiln::Sprite& sprite) {
  std::array<Kiln::Image*, 3> stars{};
  for (int i = 0; i < 3; ++i) {
    // The middle star sits at x = 0 and the others at -144 and 144; with stars 112 wide that
    // leaves gaps of 32.
    GameObject& star = Kit::AddElement(parent, "Star" + std::to_string(i), kStarSize, {(i - 1) * kStarSpacing, y});
    stars[i] = &Kit::AddStar(star, sprite);
  }
  return stars;
}

// Puts the modal component on the root and gives it the shell's frame. It returns the component so
// the builder can set the layout, whose type differs from modal to modal.
template <class Modal>
Modal& AddModal(ModalShell& shell) {
  auto& modal = shell.root->AddComponent<Modal>();
  // Lets a closed modal be reused, so state changed during one showing has to be set again for the
  // next.
  modal.SetPoolable(true);
  modal.SetFrame(shell.frame);
  return modal;
}

}  // namespace

// The stars are lit from the start, as this modal stands for a finished level and NextLevelModal
// always plays all three.
std::unique_ptr<GameObject> BuildNextLevelModalTemplate() {
  ModalShell shell = BuildShell("NextLevelModal", 600.0f);
  Kiln::Transform& popup = *shell.content;
  auto& title = Kit::AddLabel(popup, "NextLevelText", "Level complete!", 56.0f, Kit::kInkColor, {480.0f, 80.0f},
                              {0.0f, 180.0f});
  // StarPops goes on the root because NextLevelModal looks for it on its own object.
  shell.root->AddComponent<StarPops>(AddStars(popup, 30.0f, Kit::LitStar()));
  auto& ok = Kit::AddButton(popup, "OkButton", Kit::Pill(Kit::kAccentColor, "ok"), kActionButtonSize,
                            {0.0f, -170.0f}, "Next level");
  AddModal<NextLevelModal>(shell).SetLayout({&ok, &title});
  // The explicit move is needed: root is a member of a local, so returning it by name would try to
  // copy a unique_ptr.
  return std::move(shell.root);
}

// Unlike the next level modal, this one gets both star sprites, so it can show a partial result.
std::unique_ptr<GameObject> BuildRestartLevelModalTemplate() {
  ModalShell shell = BuildShell("RestartLevelModal", 720.0f);
  Kiln::Transform& popup = *shell.content;
  RestartLevelModal::Layout layout;
  layout.fillStar = Kit::LitStar();
  layout.star = Kit::UnlitStar();
  layout.restartText = &Kit::AddLabel(popup, "RestartText", RestartLevelModal::kNiceTryText, 60.0f, Kit::kInkColor,
                                      {480.0f, 84.0f}, {0.0f, 240.0f});
  // The row starts unlit; the layout carries the images together with both sprites, so the modal
  // can light them separately.
  layout.stars = AddStars(popup, 100.0f, layout.star);
  // Shares the same three images with the layout, so both work on one row of stars.
  shell.root->AddComponent<StarPops>(layout.stars);
  layout.tryAgainText = &Kit::AddLabel(popup, "TryAgainText", "Try again", 38.0f, Kit::kMutedInkColor,
                                       {480.0f, 60.0f}, {0.0f, -25.0f}, false);
  // Hidden in the template; the layout keeps the label so the modal can bring it up.
  layout.tryAgainText->Owner().SetActive(false);
  // How a level opens the next one, said on every failed attempt.
  Kit::AddLabel(popup, "UnlockText", "Three stars open the next level", 30.0f, Kit::kInkColor, {500.0f, 50.0f},
                {0.0f, -95.0f}, false);
  layout.restartButton = &Kit::AddButton(popup, "RestartButton", Kit::Pill(Kit::kWarmColor, "restart"),
                                         kActionButtonSize, {0.0f, -230.0f}, "Restart");
  AddModal<RestartLevelModal>(shell).SetLayout(layout);
  return std::move(shell.root);
}

// The toggles come first and the two links below them. The layout holds an on and an off sprite
// for sound and for vibration; music and effects share the sound pair.
std::unique_ptr<GameObject> BuildSettingsModalTemplate() {
  ModalShell shell = BuildShell("SettingsModal", 760.0f);
  Kiln::Transform& popup = *shell.content;
  Kit::AddLabel(popup, "Title", "Settings", 56.0f, Kit::kInkColor, {400.0f, 80.0f}, {0.0f, 290.0f});

  SettingsModal::Layout layout;
  layout.enableSoundSprite = Kit::Pill(Kit::kAccentColor, "sound_on");
  layout.disableSoundSprite = Kit::Pill(Kit::kNeutralColor, "sound_off");
  layout.enableVibrationSprite = Kit::Pill(Kit::kAccentColor, "vibration_on");
  layout.disableVibrationSprite = Kit::Pill(Kit::kNeutralColor, "vibration_off");
  constexpr Vec2 kToggleSize{400.0f, 100.0f};
  constexpr Vec2 kLinkSize{400.0f, 84.0f};
  // Two halves with centres at -102.5 and 102.5 span -200 to -5 and 5 to 200: a gap of 10 and the
  // same total width of 400 as the vibration toggle.
  constexpr Vec2 kHalfToggleSize{195.0f, 100.0f};
  // The toggles are built with their "on" sprites; the "off" ones are only stored in the layout
  // here.
  layout.soundButton = &Kit::AddButton(popup, "SoundButton", layout.enableSoundSprite, kHalfToggleSize, {-102.5f, 150.0f},
                                       "Music", 30.0f);
  layout.sfxButton = &Kit::AddButton(popup, "SFXButton", layout.enableSoundSprite, kHalfToggleSize, {102.5f, 150.0f},
                                     "Effects", 30.0f);
  layout.vibrationButton = &Kit::AddButton(popup, "VibrationButton", layout.enableVibrationSprite, kToggleSize,
                                           {0.0f, 25.0f}, "Vibration");
  // AddButton returns the button alone, so each caption is fetched from the button's object for
  // the layout.
  layout.soundLabel = layout.soundButton->Owner().GetComponentInChildren<Kiln::Text>(true);
  layout.sfxLabel = layout.sfxButton->Owner().GetComponentInChildren<Kiln::Text>(true);
  layout.vibrationLabel = layout.vibrationButton->Owner().GetComponentInChildren<Kiln::Text>(true);
  layout.privacyPolicyButton = &Kit::AddButton(popup, "PrivacyPolicyButton", Kit::Pill(Kit::kLinkColor, "link"),
                                               kLinkSize, {0.0f, -140.0f}, "Privacy Policy", 30.0f);
  layout.termsOfuseButton = &Kit::AddButton(popup, "TermsOfUseButton", Kit::Pill(Kit::kLinkColor, "link"),
                                            kLinkSize, {0.0f, -250.0f}, "Terms of Use", 30.0f);
  AddModal<SettingsModal>(shell).SetLayout(layout);
  return std::move(shell.root);
}

// The three buttons are 135 apart and 110 high, which leaves gaps of 25.
std::unique_ptr<GameObject> BuildPauseModalTemplate() {
  ModalShell shell = BuildShell("PauseModal", 640.0f);
  Kiln::Transform& popup = *shell.content;
  Kit::AddLabel(popup, "Title", "Paused", 60.0f, Kit::kInkColor, {400.0f, 84.0f}, {0.0f, 210.0f});
  PauseModal::Layout layout;
  layout.resumeButton = &Kit::AddButton(popup, "ResumeButton", Kit::Pill(Kit::kAccentColor, "resume"),
                                        kActionButtonSize, {0.0f, 60.0f}, "Resume");
  layout.restartButton = &Kit::AddButton(popup, "RestartButton", Kit::Pill(Kit::kWarmColor, "restart"),
                                         kActionButtonSize, {0.0f, -75.0f}, "Restart");
  layout.levelsButton = &Kit::AddButton(popup, "LevelsButton", Kit::Pill(Kit::kLinkColor, "levels"),
                                        kActionButtonSize, {0.0f, -210.0f}, "Levels");
  AddModal<PauseModal>(shell).SetLayout(layout);
  return std::move(shell.root);
}

// Holds a single action; declining is done with the shell's close button, so the layout needs only
// the quit button.
std::unique_ptr<GameObject> BuildQuitGameModalTemplate() {
  ModalShell shell = BuildShell("QuitGameModal", 460.0f);
  Kiln::Transform& popup = *shell.content;
  Kit::AddLabel(popup, "Title", "Quit the game?", 52.0f, Kit::kInkColor, {480.0f, 80.0f}, {0.0f, 90.0f});
  QuitGameModal::Layout layout;
  layout.quitButton = &Kit::AddButton(popup, "QuitButton", Kit::Pill(Kit::kWarmColor, "quit"), kActionButtonSize,
                                      {0.0f, -90.0f}, "Quit");
  AddModal<QuitGameModal>(shell).SetLayout(layout);
  return std::move(shell.root);
}

// The title, subtitle and stars are fixed, so their pointers are dropped; only the parts that
// GameCompleteModal drives go into its layout.
std::unique_ptr<GameObject> BuildGameCompleteModalTemplate() {
  ModalShell shell = BuildShell("GameCompleteModal", 700.0f);
  Kiln::Transform& popup = *shell.content;
  Kit::AddLabel(popup, "Title", "You did it!", 60.0f, Kit::kInkColor, {480.0f, 84.0f}, {0.0f, 230.0f});
  Kit::AddLabel(popup, "Subtitle", "Every level is finished", 34.0f, Kit::kMutedInkColor, {480.0f, 56.0f},
                {0.0f, 150.0f}, false);
  AddStars(popup, 40.0f, Kit::LitStar());
  GameCompleteModal::Layout layout;
  // This label and the next get their text from GameCompleteModal::Initialize, since the totals
  // are not known when the template is built.
  layout.starsText = &Kit::AddLabel(popup, "StarsText", "", 40.0f, Kit::kInkColor, {480.0f, 60.0f}, {0.0f, -70.0f});
  layout.scoreText = &Kit::AddLabel(popup, "ScoreText", "", 40.0f, Kit::kInkColor, {480.0f, 60.0f}, {0.0f, -135.0f});
  layout.okButton = &Kit::AddButton(popup, "OkButton", Kit::Pill(Kit::kAccentColor, "ok"), kActionButtonSize,
                                    {0.0f, -250.0f}, "Great!");
  AddModal<GameCompleteModal>(shell).SetLayout(layout);
  return std::move(shell.root);
}

}  // namespace UI::Modals
