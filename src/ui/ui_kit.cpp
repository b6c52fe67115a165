#include "ui/ui_kit.h"

namespace UI::Kit {

using Platform::GameObject;
using Platform::Vec2;

GameObject& AddElement(Platform::Transform& parent, const std::string& name, Vec2 size, Vec2 position) {
  GameObject& element = GameObject::Create(name, &parent);
  auto& rect = element.AddComponent<Platform::RectTransform>();
  rect.sizeDelta = size;
  rect.SetAnchoredPosition(position);
  return element;
}

GameObject& AddStretchedElement(Platform::Transform& parent, const std::string& name) {
  GameObject& element = GameObject::Create(name, &parent);
  element.AddComponent<Platform::RectTransform>().Stretch();
  return element;
}

Platform::Image& AddImage(GameObject& element, Platform::Sprite sprite) {
  auto& image = element.AddComponent<Platform::Image>();
  image.SetSprite(std::move(sprite));
  return image;
}

Platform::Text& AddLabel(Platform::Transform& parent, const std::string& name, const std::string& text,
                         float fontSize, Platform::Color color, Vec2 size, Vec2 position, bool bold) {
  GameObject& element = AddElement(parent, name, size, position);
  auto& label = element.AddComponent<Platform::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.bold = bold;
  return label;
}

Platform::Button& AddButton(Platform::Transform& parent, const std::string& name, Platform::Sprite sprite,
                            Vec2 size, Vec2 position, const std::string& label, float labelSize) {
  GameObject& element = AddElement(parent, name, size, position);
  AddImage(element, std::move(sprite));
  auto& button = element.AddComponent<Platform::Button>();
  if (!label.empty()) AddLabel(element.GetTransform(), "Label", label, labelSize, Platform::kWhite, size);
  return button;
}

Platform::Sprite Pill(Platform::Color color, std::string name) {
  return Platform::Sprite::RoundedRect(0.5f, color, std::move(name));
}

Platform::Sprite Disc(Platform::Color color, std::string name) {
  return Platform::Sprite::Shape(Platform::SpriteShape::Circle, color, std::move(name));
}

}  // namespace UI::Kit
