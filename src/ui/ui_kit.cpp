/*
 * Builds interface elements from game objects and components. AddElement creates the object with
 * its rectangle, and the label and button helpers start from it and add what is drawn on top.
 * AddImage and AddStar instead dress an element that already exists. The returned references let
 * the caller go on adjusting the new parts.
 */
#include "ui/ui_kit.h"

#include "ui/star_image.h"

namespace UI::Kit {

using Kiln::GameObject;
using Kiln::Vec2;

GameObject& AddElement(Kiln::Transform& parent, const std::string& name, Vec2 size, Vec2 position) {
  GameObject& element = GameObject::Create(name, &parent);
  auto& rect = element.AddComponent<Kiln::RectTransform>();
  rect.sizeDelta = size;
  rect.SetAnchoredPosition(position);
  return element;
}

GameObject& AddStretchedElement(Kiln::Transform& parent, const std::string& name) {
  GameObject& element = GameObject::Create(name, &parent);
  element.AddComponent<Kiln::RectTransform>().Stretch();
  return element;
}

Kiln::Image& AddImage(GameObject& element, Kiln::Sprite sprite) {
  auto& image = element.AddComponent<Kiln::Image>();
  image.SetSprite(std::move(sprite));
  return image;
}

// Returned as a plain image, so callers switch its sprite as on any other slot. It is no raycast
// target, so a star lying over a button does not catch the presses meant for it.
Kiln::Image& AddStar(GameObject& element, Kiln::Sprite sprite) {
  auto& star = element.AddComponent<StarImage>();
  star.SetSprite(std::move(sprite));
  star.raycastTarget = false;
  return star;
}

Kiln::Text& AddLabel(Kiln::Transform& parent, const std::string& name, const std::string& text,
                         float fontSize, Kiln::Color color, Vec2 size, Vec2 position, bool bold) {
  GameObject& element = AddElement(parent, name, size, position);
  auto& label = element.AddComponent<Kiln::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.bold = bold;
  return label;
}

Kiln::Button& AddButton(Kiln::Transform& parent, const std::string& name, Kiln::Sprite sprite,
                            Vec2 size, Vec2 position, const std::string& label, float labelSize) {
  GameObject& element = AddElement(parent, name, size, position);
  AddImage(element, std::move(sprite));
  auto& button = element.AddComponent<Kiln::Button>();
  // The label is a child as large as the button and sits at its centre, so it moves along with the
  // button.
  if (!label.empty()) AddLabel(element.GetTransform(), "Label", label, labelSize, Kiln::kWhite, size);
  return button;
}

Kiln::Sprite Pill(Kiln::Color color, std::string name) {
  return Kiln::Sprite::RoundedRect(0.5f, color, std::move(name));
}

Kiln::Sprite Disc(Kiln::Color color, std::string name) {
  return Kiln::Sprite::Shape(Kiln::SpriteShape::Circle, color, std::move(name));
}

// The rectangle shape is never seen in a star slot: StarImage draws its own outline and takes just
// the colour from the sprite.
Kiln::Sprite LitStar() { return Kiln::Sprite::Shape(Kiln::SpriteShape::Rect, kStarLitColor, "star_fill"); }

Kiln::Sprite UnlitStar() { return Kiln::Sprite::Shape(Kiln::SpriteShape::Rect, kStarUnlitColor, "star"); }

}  // namespace UI::Kit
