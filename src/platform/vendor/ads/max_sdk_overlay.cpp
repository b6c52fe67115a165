/*
 * Builds the simulated ads, the banner and the debugger panel from scene elements, and reports
 * taps through callbacks handed in by the caller. Small helpers place an element at an anchor and
 * give it an image, a text or a button; the Build functions combine them under the canvas. No
 * record is kept of what was built: the caller holds the returned object and decides when to
 * destroy it. Countdown is the part that runs per frame, writing to a label in its ad and firing
 * its callback at zero.
 */
#include "platform/vendor/ads/max_sdk_overlay.h"

#include <cmath>

#include "platform/core/frame_loop.h"
#include "platform/render/sprite.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace Kiln::Max::Overlay {
namespace {

constexpr Color kAdBackground = Color::FromHex(0x1C2130);
constexpr Color kPanelBackground = Color::FromHex(0xF4F6FA);
constexpr Color kInk = Color::FromHex(0x2B3044);
constexpr Color kMutedText = Color::FromHex(0xA9B0C4);
constexpr Color kActionColor = Color::FromHex(0x2A62C2);
constexpr Color kCloseColor = Color::FromHex(0xC83A4E);
constexpr Color kTestAdColor = Color::FromHex(0xE3E8F2);
constexpr Vec2 kCloseButtonSize{84.0f, 84.0f};
// Offset of a close button's centre from the upper right corner. Half of its 84 units is 42, so 28
// units stay free between the button and each edge.
constexpr Vec2 kCorner{-70.0f, -70.0f};
constexpr float kLineHeight = 48.0f;

// An element under `parent`, anchored at `anchor` of the parent's rectangle, its centre at
// `position` from there.
GameObject& Element(Transform& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 position) {
  GameObject& element = GameObject::Create(name, &parent);
  auto& rect = element.AddComponent<RectTransform>();
  // Both anchors are the same point, so the element does not stretch with its parent and sizeDelta
  // is its whole size.
  rect.anchorMin = anchor;
  rect.anchorMax = anchor;
  rect.sizeDelta = size;
  rect.SetAnchoredPosition(position);
  return element;
}

Image& Fill(GameObject& element, Sprite sprite) {
  auto& image = element.AddComponent<Image>();
  image.SetSprite(std::move(sprite));
  return image;
}

Text& Label(Transform& parent, const std::string& name, const std::string& text, float fontSize, Color color,
            Vec2 anchor, Vec2 size, Vec2 position, TextAnchor alignment = TextAnchor::MiddleCenter) {
  auto& label = Element(parent, name, anchor, size, position).AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = alignment;
  return label;
}

Button& ActionButton(Transform& parent, const std::string& name, Sprite sprite, const std::string& text, Vec2 anchor,
                     Vec2 size, Vec2 position, std::function<void()> onClick) {
  GameObject& element = Element(parent, name, anchor, size, position);
  Fill(element, std::move(sprite));
  // The text scales with the button's height: 110 gives a font size of 44, and the 84-unit close
  // button 33.6.
  Label(element.GetTransform(), "Label", text, size.y * 0.4f, kWhite, {0.5f, 0.5f}, size, {}).bold = true;
  auto& button = element.AddComponent<Button>();
  button.onClick.AddListener(std::move(onClick));
  return button;
}

Button& CloseButton(Transform& parent, const std::string& name, std::function<void()> onClose) {
  return ActionButton(parent, name, Sprite::Shape(SpriteShape::Circle, kCloseColor, "close"), "\u00D7", {1.0f, 1.0f},
                      kCloseButtonSize, kCorner, std::move(onClose));
}

GameObject& Stretched(Transform& parent, const std::string& name, Color background) {
  GameObject& element = GameObject::Create(name, &parent);
  element.AddComponent<RectTransform>().Stretch();
  Fill(element, Sprite::Shape(SpriteShape::Rect, background, "background"));
  return element;
}

}  // namespace

void Countdown::Update() {
  if (_ended) return;
  // A long frame can carry this below zero, which is why Show tests for zero or less.
  remaining -= FrameLoop::Current()->Time().unscaledDeltaTime;
  Show();
}

void Countdown::Show() {
  if (!_ended && remaining <= 0.0) {
    // Set before the callback runs, so Update stops counting and the callback cannot fire a second
    // time. It may be empty, as it is for interstitials, and is tested first.
    _ended = true;
    label->text = ended;
    if (onEnded) onEnded();
    return;
  }
  // Rounded up, so 4.2 seconds left reads "5 s" and the last fraction still reads "1 s"; zero is
  // never displayed. A countdown that begins at zero ends at once in Start.
  if (!_ended) label->text = running + " " + std::to_string(static_cast<int>(std::ceil(remaining))) + " s";
}

GameObject& BuildCanvas(Scene& scene) {
  GameObject& root = GameObject::Create(MaxSdk::kOverlayName, scene);
  root.AddComponent<Canvas>().sortingOrder = MaxSdk::kOverlaySortingOrder;
  // MaxSdk watches the canvas through this component, so it is needed for more than layout.
  root.AddComponent<RectTransform>().Stretch();
  return root;
}

GameObject& BuildFullScreenAd(Transform& canvas, AdFormat format, const std::string& adUnitId, double seconds,
                              const MaxReward& reward, FullScreenAdActions actions) {
  const bool rewarded = format == AdFormat::Rewarded;
  GameObject& ad = Stretched(canvas, rewarded ? "MaxRewardedAd" : "MaxInterstitialAd", kAdBackground);
  Transform& view = ad.GetTransform();
  const Vec2 centre{0.5f, 0.5f};
  Label(view, "Title", rewarded ? "Test rewarded ad" : "Test interstitial ad", 52.0f, kWhite, centre, {640, 80},
        {0, 320}).bold = true;
  Label(view, "AdUnit", adUnitId, 26.0f, kMutedText, centre, {640, 40}, {0, 250});
  // Positions count upwards from the centre, so an interstitial leaves a gap at 160 where the
  // reward line would be and the other elements stay put.
  if (rewarded) Label(view, "Reward", "Reward: " + reward.ToString(), 34.0f, kWhite, centre, {640, 56}, {0, 160});
  ActionButton(view, kLearnMoreButtonName, Sprite::RoundedRect(0.5f, kActionColor, "learn_more"), "Learn more", centre,
               {420, 110}, {0, -40}, std::move(actions.onClick));
  // Start and Update write through the label pointer without a check, so the fields below must be
  // filled before either runs.
  auto& countdown = ad.AddComponent<Countdown>();
  countdown.remaining = seconds;
  countdown.label = &Label(view, kCountdownName, "", 36.0f, kWhite, centre, {640, 60}, {0, -250});
  countdown.running = rewarded ? "Reward in" : "Ad ends in";
  countdown.ended = rewarded ? "Reward granted" : "Ad finished";
  countdown.onEnded = std::move(actions.onCountdownEnded);
  CloseButton(view, kCloseButtonName, std::move(actions.onClose));
  return ad;
}

GameObject& BuildBanner(Transform& canvas, const std::string& adUnitId, BannerPosition position) {
  // The same value serves the anchors and the pivot, so the strip lies against its edge and
  // extends into the screen. ShowBanner later reads the pivot to tell bottom from top.
  const float edge = position == BannerPosition::BottomCenter ? 0.0f : 1.0f;
  GameObject& banner = GameObject::Create("MaxBanner", &canvas);
  auto& rect = banner.AddComponent<RectTransform>();
  rect.anchorMin = {0.0f, edge};
  rect.anchorMax = {1.0f, edge};
  rect.pivot = {0.5f, edge};
  // The anchors already span the parent's width, so 0 adds nothing to it; the height is absolute
  // because both anchors share one y.
  rect.sizeDelta = {0.0f, kBannerHeight};
  rect.SetAnchoredPosition({});
  Fill(banner, Sprite::Shape(SpriteShape::Rect, kTransparent, "banner_background"));
  GameObject& ad = Element(banner.GetTransform(), "BannerAd", {0.5f, 0.5f}, {640, 100}, {});
  Fill(ad, Sprite::Shape(SpriteShape::Rect, kTestAdColor, "test_banner"));
  Label(ad.GetTransform(), "Label", "Test banner \u00B7 " + adUnitId, 28.0f, kInk, {0.5f, 0.5f}, {620, 100}, {});
  banner.SetActive(false);
  return banner;
}

void SetBannerBackground(GameObject& banner, Color color) {
  // Changes the image on the strip itself; the test ad at its centre is a child with its own image
  // and keeps its colour. The banner must come from BuildBanner, since the component is used
  // unchecked.
  banner.GetComponent<Image>()->SetSprite(Sprite::Shape(SpriteShape::Rect, color, "banner_background"));
}

GameObject& BuildDebugger(Transform& canvas, std::function<void()> onClose) {
  GameObject& debugger = Stretched(canvas, "MaxMediationDebugger", kPanelBackground);
  Transform& view = debugger.GetTransform();
  Label(view, "Title", "Mediation debugger", 44.0f, kInk, {0.5f, 1.0f}, {520, 80}, {-40, -70}).bold = true;
  // The container stays empty here. FillDebugger finds it by this name, so the two must agree.
  GameObject& lines = GameObject::Create(kDebuggerLinesName, &view);
  lines.AddComponent<RectTransform>().Stretch();
  CloseButton(view, kDebuggerCloseButtonName, std::move(onClose));
  return debugger;
}

void FillDebugger(GameObject& debugger, const std::vector<std::string>& lines) {
  // Stays null unless a direct child has the expected name, and is used unchecked below, so the
  // panel must be one made by BuildDebugger.
  GameObject* list = nullptr;
  for (const auto& child : debugger.Children()) {
    if (child->Name() == kDebuggerLinesName) list = child.get();
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    // Rows from an earlier call are reused by index and just get new text, which avoids rebuilding
    // the list on each state change. Rows beyond the given lines are left as they are, so callers
    // should not pass a shorter list than before.
    if (i < list->Children().size()) {
      list->Children()[i]->GetComponent<Text>()->text = lines[i];
      continue;
    }
    // Rows run down from the top edge, 48 units apart: row 0 is centred at -170, row 1 at -218 and
    // row 2 at -266.
    Label(list->GetTransform(), "Line" + std::to_string(i), lines[i], 28.0f, kInk, {0.5f, 1.0f}, {640, kLineHeight},
          {0, -170.0f - kLineHeight * static_cast<float>(i)}, TextAnchor::MiddleLeft);
  }
}

}  // namespace Kiln::Max::Overlay
