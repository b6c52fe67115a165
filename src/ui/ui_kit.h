#pragma once

#include <string>

#include "platform/core/vector_math.h"
#include "platform/render/color.h"
#include "platform/render/sprite.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

// The shared look of the game's interface: a flat palette and the few element shapes its modals
// and widgets are assembled from. Sizes are canvas units of the 720x1280 reference screen.
namespace UI::Kit {

inline constexpr Platform::Color kDimColor{0.05f, 0.07f, 0.12f, 0.65f};
inline constexpr Platform::Color kPanelColor = Platform::Color::FromHex(0xFDFBF7);
inline constexpr Platform::Color kInkColor = Platform::Color::FromHex(0x2B3044);
inline constexpr Platform::Color kMutedInkColor = Platform::Color::FromHex(0x7A8099);
inline constexpr Platform::Color kAccentColor = Platform::Color::FromHex(0x3FB37F);
inline constexpr Platform::Color kWarmColor = Platform::Color::FromHex(0xF2994A);
inline constexpr Platform::Color kNeutralColor = Platform::Color::FromHex(0xB8BDCC);
inline constexpr Platform::Color kCloseColor = Platform::Color::FromHex(0xE5576B);
inline constexpr Platform::Color kStarLitColor = Platform::Color::FromHex(0xFFC53D);
inline constexpr Platform::Color kStarUnlitColor = Platform::Color::FromHex(0xD9DCE5);

// An element under `parent`: anchored at the centre of the parent's rectangle, `size` large, its
// centre at `position` from there.
Platform::GameObject& AddElement(Platform::Transform& parent, const std::string& name, Platform::Vec2 size,
                                 Platform::Vec2 position = {});
// An element covering its parent's whole rectangle.
Platform::GameObject& AddStretchedElement(Platform::Transform& parent, const std::string& name);

Platform::Image& AddImage(Platform::GameObject& element, Platform::Sprite sprite);
Platform::Text& AddLabel(Platform::Transform& parent, const std::string& name, const std::string& text,
                         float fontSize, Platform::Color color, Platform::Vec2 size, Platform::Vec2 position = {},
                         bool bold = true);
// A button drawn as `sprite` with a centred label (empty: none).
Platform::Button& AddButton(Platform::Transform& parent, const std::string& name, Platform::Sprite sprite,
                            Platform::Vec2 size, Platform::Vec2 position, const std::string& label = {},
                            float labelSize = 34.0f);

Platform::Sprite Pill(Platform::Color color, std::string name = {});
Platform::Sprite Disc(Platform::Color color, std::string name = {});

}  // namespace UI::Kit
