/*
 * Assembles the level-selection screen in code, from the camera and canvas to the components that
 * run it. Parts are made in the order their pointers are needed: the holder before the page dots,
 * the dots before the play button, the hint before the buttons that refer to it.
 * BuildLevelButtonTemplate makes a tile that knows no hint; BuildLevelGridScene adds the hint and
 * hands the template to LevelGridManager, which clones it once per level when it starts.
 */
#include "ui/level_grid/level_grid_scene.h"

#include <string>

#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "ui/level_grid/game_ending.h"
#include "ui/level_grid/level_button.h"
#include "ui/level_grid/level_grid_manager.h"
#include "ui/level_grid/locked_level_hint.h"
#include "ui/level_grid/page_indicator.h"
#include "ui/level_grid/play_next_widget.h"
#include "ui/modals/modals_navigator_builder.h"
#include "ui/modals/quit_game_modal.h"
#include "ui/ui_kit.h"
#include "ui/widgets/back_key_handler.h"
#include "ui/widgets/interface_sounds.h"
#include "ui/widgets/settings_widget_builder.h"

namespace UI::LevelGrid {
namespace {

using Kiln::Color;
using Kiln::GameObject;
using Kiln::Sprite;
using Kiln::Vec2;

constexpr Color kSkyTop = Color::FromHex(0x2E3A6E);
constexpr Color kSkyBottom = Color::FromHex(0x7FC8D6);
constexpr Color kOpenTileColor = Kit::kPanelColor;
constexpr Color kLockedTileColor = Color::FromHex(0xB9BFD0);
constexpr float kTileCorner = 0.24f;

constexpr Vec2 kTileSize{176.0f, 176.0f};
constexpr Vec2 kTileSpacing{40.0f, 44.0f};
// Sized for three rows and three columns of tiles: the height is 3 * 176 + 2 * 44 = 616 exactly,
// and the width of 720 holds three columns (608) but not four (824). A change to the tile size,
// the spacing or the page's count of nine has to be matched here.
constexpr Vec2 kHolderSize{720.0f, 616.0f};
constexpr Vec2 kHolderPosition{0.0f, -20.0f};
constexpr Vec2 kStarSize{42.0f, 42.0f};
constexpr float kStarSpacing = 46.0f;
constexpr float kStarsY = -48.0f;

// A padlock in the panel colour on an ink disc: a ring for the shackle over a rounded body.
void AddLockBadge(Kiln::Transform& tile, GameObject*& badge) {
  constexpr float kBadgeSize = 54.0f;
  // Lets the badge stick out 6 units past the tile's top right corner: its centre is at 88 - 27 +
  // 6 = 67, so its edge reaches 94 while the tile ends at 88.
  Vec2 corner{kTileSize.x / 2.0f - kBadgeSize / 2.0f + 6.0f, kTileSize.y / 2.0f - kBadgeSize / 2.0f + 6.0f};
  GameObject& disc = Kit::AddElement(tile, "LockBadge", {kBadgeSize, kBadgeSize}, corner);
  // None of the badge's images takes the pointer, so a tap on the lock lands on the tile beneath
  // it.
  Kit::AddImage(disc, Kit::Disc(Kit::kInkColor, "lock_badge")).raycastTarget = false;
  GameObject& shackle = Kit::AddElement(disc.GetTransform(), "Shackle", {24.0f, 26.0f}, {0.0f, 7.0f});
  Kit::AddImage(shackle, Kit::Pill(Kit::kPanelColor)).raycastTarget = false;
  // Filled with the disc's own colour, which makes the solid pill around it look like a ring.
  GameObject& hole = Kit::AddElement(shackle.GetTransform(), "Hole", {12.0f, 14.0f}, {0.0f, 1.0f});
  Kit::AddImage(hole, Kit::Pill(Kit::kInkColor)).raycastTarget = false;
  // Reaches from -18 to 4 in height while the shackle reaches from -6 to 20, so the two overlap
  // and the lock has no gap.
  GameObject& body = Kit::AddElement(disc.GetTransform(), "Body", {30.0f, 22.0f}, {0.0f, -7.0f});
  Kit::AddImage(body, Sprite::RoundedRect(0.2f, Kit::kPanelColor)).raycastTarget = false;
  // The disc is the parent of the other parts, so LevelButton can show or hide the whole lock
  // through this one object.
  badge = &disc;
}

// Makes the area the pages hang under. It is returned because the page dots and the grid manager
// both need to refer to it.
GameObject& BuildHolder(Kiln::Transform& canvas) {
  GameObject& holder = Kit::AddElement(canvas, "LevelHolder", kHolderSize, kHolderPosition);
  // Invisible, but it takes the pointer: a swipe may start between the buttons.
  Kit::AddImage(holder, Sprite::Shape(Kiln::SpriteShape::Rect, Color(0.0f, 0.0f, 0.0f, 0.0f), "swipe_area"));
  return holder;
}

void BuildTitle(Kiln::Transform& canvas) {
  Kit::AddLabel(canvas, "Title", "Chainburst", 88.0f, Kiln::kWhite, {640.0f, 110.0f}, {0.0f, 440.0f});
  Kit::AddLabel(canvas, "Subtitle", "Choose a level", 38.0f, Kit::kPanelColor, {640.0f, 60.0f}, {0.0f, 360.0f},
                false);
}

}  // namespace

std::unique_ptr<GameObject> BuildLevelButtonTemplate() {
  auto tile = GameObject::CreateTemplate("LevelButton");
  tile->AddComponent<Kiln::RectTransform>().sizeDelta = kTileSize;
  LevelButton::Layout layout;
  // The open and locked sprites must not compare equal: LevelButton::IsLocked tells the state by
  // comparing the shown sprite with the locked one.
  layout.currentLevelSprite = Sprite::RoundedRect(kTileCorner, kOpenTileColor, "level_open");
  layout.lockedLevelSprite = Sprite::RoundedRect(kTileCorner, kLockedTileColor, "level_locked");
  layout.star = Kit::UnlitStar();
  layout.fillStar = Kit::LitStar();
  // Starting with the locked look means a tile that has not been initialized counts as locked, and
  // a press on it starts no level.
  layout.buttonImage = &Kit::AddImage(*tile, layout.lockedLevelSprite);
  auto& button = tile->AddComponent<Kiln::Button>();
  layout.numLevelText = &Kit::AddLabel(tile->GetTransform(), "NumLevelText", "", 76.0f, Kit::kInkColor,
                                       {kTileSize.x, 100.0f}, {0.0f, 20.0f});
  for (int i = 0; i < 3; ++i) {
    // Taking 1 from the index centres the row: the stars sit at x = -46, 0 and 46, and at 42 wide
    // they leave gaps of 4.
    GameObject& star = Kit::AddElement(tile->GetTransform(), "Star" + std::to_string(i), kStarSize,
                                       {(i - 1) * kStarSpacing, kStarsY});
    layout.stars[i] = &Kit::AddStar(star, layout.star);
  }
  AddLockBadge(tile->GetTransform(), layout.lockBadge);
  auto& levelButton = tile->AddComponent<LevelButton>();
  // SetLayout copies the struct, so it comes after every pointer, the lock badge included, has
  // been filled in.
  levelButton.SetLayout(layout);
  // Bound here on the template, since LevelGridManager adds no listener to the buttons it clones.
  button.onClick.AddPersistentListener(levelButton, &LevelButton::OnButtonPressed);
  return tile;
}

void BuildLevelGridScene(Kiln::Scene& scene, Kiln::Container& container) {
  GameObject& cameraObject = GameObject::Create("Main Camera", scene);
  auto& camera = cameraObject.AddComponent<Kiln::Camera>();
  camera.backgroundColor = kSkyTop;
  camera.gradientBottom = kSkyBottom;

  GameObject& canvasObject = GameObject::Create("Canvas", scene);
  auto& canvas = canvasObject.AddComponent<Kiln::Canvas>();
  canvasObject.AddComponent<Kiln::RectTransform>().Stretch();
  Kiln::Transform& root = canvasObject.GetTransform();

  BuildTitle(root);
  GameObject& holder = BuildHolder(root);
  PageIndicator::Layout dots;
  dots.holder = &holder;
  dots.dot = Kit::Disc(Kiln::Color(1.0f, 1.0f, 1.0f, 0.45f), "page_dot");
  dots.currentDot = Kit::Disc(Kiln::kWhite, "page_dot_current");
  dots.marker = Kit::Disc(Kit::kStarLitColor, "page_marker");
  // The dots sit 40 below the holder's lower edge: -20 - 308 - 40 = -368. The hint (-428) and the
  // play button (-528) are placed from the same value, so all three follow when the holder is
  // moved or resized.
  const float dotsY = kHolderPosition.y - kHolderSize.y / 2.0f - 40.0f;
  auto& indicator =
      Kit::AddElement(root, "PageIndicator", {400.0f, 30.0f}, {0.0f, dotsY}).AddComponent<PageIndicator>(dots);

  constexpr Vec2 kHintSize{680.0f, 56.0f};
  GameObject& hintPill = Kit::AddElement(root, "LockedLevelHint", kHintSize, {0.0f, dotsY - 60.0f});
  Kit::AddImage(hintPill, Kit::Pill(Kit::kDimColor, "hint")).raycastTarget = false;
  auto& hintText = Kit::AddLabel(hintPill.GetTransform(), "HintText", "", 30.0f, Kiln::kWhite, kHintSize);
  // The pill is left active here; LockedLevelHint::Start hides it until a locked button is
  // pressed.
  auto& hint = hintPill.AddComponent<LockedLevelHint>(&hintText);

  auto& play = Kit::AddButton(root, "PlayNextButton", Kit::Pill(Kit::kAccentColor, "play_next"), {340.0f, 110.0f},
                              {0.0f, dotsY - 160.0f}, "Play", 40.0f);
  play.Owner().AddComponent<PlayNextWidget>(
      PlayNextWidget::Layout{&play, play.Owner().GetComponentInChildren<Kiln::Text>(true), &indicator});
  UI::Widgets::BuildSettingsWidget(root);
  UI::Modals::BuildModalsNavigator(root, container);
  GameObject::Create("InterfaceSounds", &root).AddComponent<UI::Widgets::InterfaceSounds>();
  // The back key with no modal shown asks before the game quits.
  auto& backKey = GameObject::Create("BackKey", &root).AddComponent<UI::Widgets::BackKeyHandler>();
  // The handler is captured by reference and owns the event, so the reference lasts as long as the
  // listener can be called. The navigator is asked for at the key press, not while the scene is
  // being built.
  backKey.onBack.AddListener([&backKey] { backKey.Navigator()->Enqueue<UI::Modals::QuitGameModal>(); });

  LevelGridManager::Layout grid;
  grid.levelHolder = holder.GetComponent<Kiln::RectTransform>();
  auto levelItem = BuildLevelButtonTemplate();
  auto& levelButton = *levelItem->GetComponent<LevelButton>();
  // GetLayout gives a const reference, so a copy is changed and set back. The hint belongs to the
  // scene, not to the tile, and can only be filled in here.
  LevelButton::Layout buttonLayout = levelButton.GetLayout();
  buttonLayout.lockedHint = &hint;
  levelButton.SetLayout(buttonLayout);
  // The manager holds the template as const, so the hint has to be in place before this move.
  grid.levelItem = std::move(levelItem);
  grid.thisCanvas = &canvas;
  grid.iconSpacing = kTileSpacing;
  // Stands beside the canvas because it draws nothing itself: the manager puts its pages under the
  // holder.
  GameObject& gridObject = GameObject::Create("LevelGrid", scene);
  gridObject.AddComponent<LevelGridManager>(std::move(grid));
  gridObject.AddComponent<GameEnding>();
}

}  // namespace UI::LevelGrid
