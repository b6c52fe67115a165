/*
 * Puts the settings button together in code: a root anchored to the parent's corner, a round
 * button inside it, and a gear of plain images on the button. The component goes on the root and
 * is handed the button, which it needs when it starts.
 */
#include "ui/widgets/settings_widget_builder.h"

#include <cmath>

#include "ui/ui_kit.h"
#include "ui/widgets/settings_widget.h"

namespace UI::Widgets {
namespace {

using Kiln::Vec2;

constexpr Vec2 kButtonSize{112.0f, 112.0f};
// Counted from the parent's upper right corner, since both anchors are (1, 1); the negative values
// move the widget left and down.
constexpr Vec2 kCornerOffset{-84.0f, -84.0f};
constexpr int kGearTeeth = 8;
constexpr float kToothDistance = 27.0f;
constexpr Vec2 kToothSize{16.0f, 16.0f};

// A cog: teeth around a wheel with a hole, in the panel colour on the ink-coloured button.
void AddGear(Kiln::Transform& button) {
  for (int i = 0; i < kGearTeeth; ++i) {
    // Steps of 45 degrees: tooth 2 gets pi / 2 and lands at about (0, 27).
    float angle = 2.0f * Kiln::kPi * static_cast<float>(i) / kGearTeeth;
    Vec2 at{kToothDistance * std::cos(angle), kToothDistance * std::sin(angle)};
    auto& tooth = Kit::AddElement(button, "Tooth" + std::to_string(i), kToothSize, at);
    Kit::AddImage(tooth, Kiln::Sprite::RoundedRect(0.2f, Kit::kPanelColor)).raycastTarget = false;
  }
  // With a radius of 26 the wheel overlaps the teeth: tooth 0 spans x from 19 to 35, so 9 units
  // stick out.
  auto& wheel = Kit::AddElement(button, "Wheel", {52.0f, 52.0f});
  Kit::AddImage(wheel, Kit::Disc(Kit::kPanelColor)).raycastTarget = false;
  auto& hole = Kit::AddElement(wheel.GetTransform(), "Hole", {20.0f, 20.0f});
  Kit::AddImage(hole, Kit::Disc(Kit::kInkColor)).raycastTarget = false;
}

}  // namespace

Kiln::GameObject& BuildSettingsWidget(Kiln::Transform& parent) {
  Kiln::GameObject& widget = Kiln::GameObject::Create("SettingsWidget", &parent);
  auto& rect = widget.AddComponent<Kiln::RectTransform>();
  rect.anchorMin = rect.anchorMax = {1.0f, 1.0f};
  rect.sizeDelta = kButtonSize;
  rect.SetAnchoredPosition(kCornerOffset);

  auto& button = Kit::AddButton(widget.GetTransform(), "SettingsButton", Kit::Disc(Kit::kInkColor, "settings"),
                                kButtonSize, {});
  AddGear(button.GetTransform());
  widget.AddComponent<SettingsWidget>().SetSettingsButton(&button);
  return widget;
}

}  // namespace UI::Widgets
