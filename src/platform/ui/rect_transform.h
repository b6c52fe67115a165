#pragma once

#include "platform/core/vector_math.h"
#include "platform/render/rect.h"
#include "platform/scene/component.h"

namespace Kiln {

class Canvas;
class Transform;

// The rectangle of an interface element, relative to the rectangle of its parent element (or of
// the canvas). Units are canvas units, y up, as in the parent's local space. The anchors are
// fractions of the parent's rectangle; the pivot a fraction of this one; the anchored position
// places the pivot relative to the anchor reference point; sizeDelta is the size beyond the
// anchors' span. The object's Transform carries the matching local position (the pivot relative
// to the parent's pivot) and scale: code may move the element through either, and
// Transform::SetParent with worldPositionStays keeps its placement. Rotation is ignored.
class RectTransform final : public ComponentOf<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  // The pivot relative to the parent's pivot (the Transform's local position).
  Vec2 LocalPosition() const;
  void SetLocalPosition(Vec2 position);

  // Stretches over the whole parent: anchors (0,0)-(1,1), no size delta, centred.
  void Stretch();

  // The size in canvas units.
  Vec2 Size() const;
  // The rectangle in this element's own space, relative to its pivot (y up).
  Rect LocalRect() const;
  // The rectangle on the screen in logical pixels (y down).
  Rect ScreenRect() const;
  bool ContainsScreenPoint(Vec2 screen) const { return ScreenRect().Contains(screen); }
  // The canvas this element is drawn on (nullptr outside any canvas).
  Canvas* GetCanvas() const;
  // The element of the parent object (nullptr at the canvas or with no parent element).
  RectTransform* ParentRect() const;

 private:
  // Reconciles the anchored position with the Transform's local position, which others may have
  // moved since it was last written.
  void Sync() const;
  Vec2 AnchorReference() const;
  Vec2 ParentSize() const;

  mutable Vec2 _anchoredPosition{};
  mutable Vec2 _written{};
};

}  // namespace Kiln
