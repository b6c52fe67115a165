#pragma once

#include "platform/core/vector_math.h"
#include "platform/render/painter.h"
#include "platform/scene/component.h"

namespace Kiln {

// The root of an interface drawn over the world (a screen-space overlay). Its units are those of
// `referenceResolution`, scaled to the screen by height (1:1 on the 720x1280 logical screen).
// Canvases are drawn by ascending `sortingOrder`, then in the order they went live.
class Canvas final : public ComponentOf<Canvas> {
 public:
  Vec2 referenceResolution{720.0f, 1280.0f};
  int sortingOrder = 0;

  Canvas() = default;
  Canvas(const Canvas& other);
  ~Canvas() override;

  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  Vec2 Size() const { return referenceResolution; }

  // Draws every live root canvas (canvases nested in another are part of it).
  static void DrawAll(Painter& painter);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Kiln
