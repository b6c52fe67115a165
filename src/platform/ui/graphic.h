#pragma once

#include "platform/render/color.h"
#include "platform/render/painter.h"
#include "platform/render/rect.h"
#include "platform/scene/component.h"

namespace Kiln {

class RectTransform;

struct UiDrawContext {
  Painter& painter;
  Rect rect;          // the element's screen rectangle, logical pixels
  float alpha = 1.0f; // product of the canvas groups above it
  float scale = 1.0f; // screen pixels per canvas unit
};

// Base of the drawn interface elements. Needs a RectTransform on the same object.
class Graphic : public Component {
 public:
  Color color = kWhite;
  // Whether the element can be hit by the pointer.
  bool raycastTarget = true;

  RectTransform* GetRectTransform() const;
  // Set by a button while pressed or disabled; multiplied into the colour.
  void SetStateTint(Color tint) { _stateTint = tint; }
  Color StateTint() const { return _stateTint; }
  Color DrawColor(float alpha) const;

  virtual void Draw(const UiDrawContext& context) = 0;

 private:
  Color _stateTint = kWhite;
};

}  // namespace Kiln
