#pragma once

#include "platform/core/vector_math.h"

namespace Kiln {

// A pointer as the event system reports it; positions in logical screen pixels (y down).
struct PointerEventData {
  Vec2 position;
  Vec2 delta;          // since the previous event of this pointer
  Vec2 pressPosition;  // where the pointer went down
  int pointerId = 0;
};

// Components that take pointer events implement these; the event system looks for them on the
// element hit and then up its parent chain.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace Kiln
