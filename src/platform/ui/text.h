#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace Kiln {

// A line of text placed in the element's rectangle by `alignment`. Font size is in canvas units.
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 32.0f;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;

  Text() { raycastTarget = false; }

  std::unique_ptr<Component> Clone() const override { return std::make_unique<Text>(*this); }
  void Draw(const UiDrawContext& context) override;
};

}  // namespace Kiln
