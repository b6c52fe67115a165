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

inline constexpr Kiln::Color kDimColor{0.05f, 0.07f, 0.12f, 0.65f};
inline constexpr Kiln::Color kPanelColor = Kiln::Color::FromHex(0xFDFBF7);
inline constexpr Kiln::Color kInkColor = Kiln::Color::FromHex(0x2B3044);
inline constexpr Kiln::Color kMutedInkColor = Kiln::Color::FromHex(0x7A8099);
// The button colours carry white labels at a contrast of at least 4.5:1.
inline constexpr Kiln::Color kAccentColor = Kiln::Color::FromHex(0x1E7A4E);
inline constexpr Kiln::Color kWarmColor = Kiln::Color::FromHex(0xB34A12);
inline constexpr Kiln::Color kNeutralColor = Kiln::Color::FromHex(0x666B7E);
inline constexpr Kiln::Color kCloseColor = Kiln::Color::FromHex(0xC83A4E);
inline constexpr Kiln::Color kLinkColor = Kiln::Color::FromHex(0x2A62C2);
inline constexpr Kiln::Color kStarLitColor = Kiln::Color::FromHex(0xFFC53D);
inline constexpr Kiln::Color kStarUnlitColor = Kiln::Color::FromHex(0xCDD2DE);

// An element under `parent`: anchored at the centre of the parent's rectangle, `size` large, its
// centre at `position` from there.
Kiln::GameObject& AddElement(Kiln::Transform& parent, const std::string& name, Kiln::Vec2 size,
                                 Kiln::Vec2 position = {});
// An element covering its parent's whole rectangle.
Kiln::GameObject& AddStretchedElement(Kiln::Transform& parent, const std::string& name);

Kiln::Image& AddImage(Kiln::GameObject& element, Kiln::Sprite sprite);
Kiln::Text& AddLabel(Kiln::Transform& parent, const std::string& name, const std::string& text,
                         float fontSize, Kiln::Color color, Kiln::Vec2 size, Kiln::Vec2 position = {},
                         bool bold = true);
// A button drawn as `sprite` with a centred label (empty: none).
Kiln::Button& AddButton(Kiln::Transform& parent, const std::string& name, Kiln::Sprite sprite,
                            Kiln::Vec2 size, Kiln::Vec2 position, const std::string& label = {},
                            float labelSize = 34.0f);

// A star slot: an image drawn as a star (see StarImage).
Kiln::Image& AddStar(Kiln::GameObject& element, Kiln::Sprite sprite);

Kiln::Sprite Pill(Kiln::Color color, std::string name = {});
Kiln::Sprite Disc(Kiln::Color color, std::string name = {});
// The sprites of a lit and an unlit star slot.
Kiln::Sprite LitStar();
Kiln::Sprite UnlitStar();

}  // namespace UI::Kit
