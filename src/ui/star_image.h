#pragma once

#include "platform/ui/image.h"

namespace UI {

// An image drawn as a five-pointed star in its sprite's colour: a darker rim around a lighter
// face, point up, as large as the element's shorter side. Star slots (the level's progress, the
// modals, the level buttons) switch between a lit and an unlit sprite as any image does.
class StarImage : public Kiln::Image {
 public:
  std::unique_ptr<Kiln::Component> Clone() const override { return std::make_unique<StarImage>(*this); }
  void Draw(const Kiln::UiDrawContext& context) override;
};

}  // namespace UI
