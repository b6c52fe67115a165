#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/render/screen.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace Kiln {
namespace {

Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// The local rectangle of an object as a parent: its element's, or the canvas's (centred on its
// pivot); an object that is neither has none.
Rect LocalRectOf(const GameObject& object) {
  if (const Canvas* canvas = object.GetComponent<Canvas>()) return Rect::FromCenter({}, canvas->Size());
  if (const RectTransform* rect = object.GetComponent<RectTransform>()) return rect->LocalRect();
  return {};
}

}  // namespace

RectTransform* RectTransform::ParentRect() const {
  if (Owner().GetComponent<Canvas>() != nullptr) return nullptr;
  GameObject* parent = Owner().Parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
  for (GameObject* o = &Owner(); o != nullptr; o = o->Parent()) {
    if (Canvas* canvas = o->GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

Vec2 RectTransform::ParentSize() const {
  GameObject* parent = Owner().Parent();
  return parent ? LocalRectOf(*parent).Size() : Vec2{};
}

Vec2 RectTransform::Size() const {
  if (const Canvas* canvas = Owner().GetComponent<Canvas>()) return canvas->Size();
  return Scale(ParentSize(), anchorMax - anchorMin) + sizeDelta;
}

Rect RectTransform::LocalRect() const {
  Vec2 size = Size();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference() const {
  GameObject* parent = Owner().Parent();
  if (parent == nullptr || Owner().GetComponent<Canvas>() != nullptr) return {};
  Rect parentRect = LocalRectOf(*parent);
  Vec2 along = anchorMin + Scale(anchorMax - anchorMin, pivot);
  return parentRect.Min() + Scale(parentRect.Size(), along);
}

void RectTransform::Sync() const {
  Transform& transform = GetTransform();
  Vec3 local = transform.LocalPosition();
  Vec2 reference = AnchorReference();
  // Moved through the Transform since the last write (by code or by a re-parenting that kept the
  // world placement): that placement wins.
  if (local.XY() != _written) _anchoredPosition = local.XY() - reference;
  Vec2 wanted = reference + _anchoredPosition;
  if (wanted != local.XY()) transform.SetLocalPosition({wanted, local.z});
  _written = wanted;
}

Vec2 RectTransform::AnchoredPosition() const {
  Sync();
  return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  Sync();
  _anchoredPosition = position;
  Sync();
}

Vec2 RectTransform::LocalPosition() const {
  Sync();
  return GetTransform().LocalPosition().XY();
}

void RectTransform::SetLocalPosition(Vec2 position) {
  Transform& transform = GetTransform();
  transform.SetLocalPosition({position, transform.LocalPosition().z});
  Sync();
}

void RectTransform::Stretch() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  sizeDelta = {};
  SetAnchoredPosition({});
}

Rect RectTransform::ScreenRect() const {
  Rect local = LocalRect();
  Vec2 lo = local.Min(), hi = local.Max();
  const GameObject* node = &Owner();
  // Up to the canvas, each step maps a point from the object's space into its parent's.
  while (node != nullptr && node->GetComponent<Canvas>() == nullptr) {
    if (const RectTransform* rect = node->GetComponent<RectTransform>()) rect->Sync();
    const Transform& t = node->GetTransform();
    Vec2 scale{t.LocalScale().x, t.LocalScale().y};
    Vec2 offset = t.LocalPosition().XY();
    lo = offset + Scale(lo, scale);
    hi = offset + Scale(hi, scale);
    node = node->Parent();
  }
  const Canvas* canvas = node ? node->GetComponent<Canvas>() : nullptr;
  Vec2 canvasSize = canvas ? canvas->Size() : Screen::Size();
  float factor = canvas ? canvas->ScaleFactor() : 1.0f;
  float left = std::min(lo.x, hi.x), right = std::max(lo.x, hi.x);
  float bottom = std::min(lo.y, hi.y), top = std::max(lo.y, hi.y);
  // Canvas space is centred and y up; the screen starts at the top left and goes down.
  return {(left + 0.5f * canvasSize.x) * factor, (0.5f * canvasSize.y - top) * factor, (right - left) * factor,
          (top - bottom) * factor};
}

}  // namespace Kiln
