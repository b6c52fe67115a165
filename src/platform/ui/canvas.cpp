/*
 * Builds the flat, back-to-front list of interface elements and paints it. Enabled canvases
 * register themselves; CollectUiDrawList keeps the roots, sorts them and walks each subtree, and
 * DrawAll paints the result in order. The event system reads the same list from its end, so a
 * change to the order here also changes what the pointer hits.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/render/live_registry.h"
#include "platform/render/screen.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_draw_list.h"

namespace Kiln {

// Registration is not copied: the new canvas enters the registry through its own OnEnable.
Canvas::Canvas(const Canvas& other)
    : ComponentOf<Canvas>(other), referenceResolution(other.referenceResolution), sortingOrder(other.sortingOrder) {}

// The registry holds raw pointers, so a canvas must leave it even if OnDisable did not run first.
Canvas::~Canvas() { LiveRegistry<Canvas>::Remove(this); }

float Canvas::ScaleFactor() const {
  // A reference height of 1280 on a 640 pixel high screen gives 0.5; a zero or negative height
  // falls back to 1 instead of dividing by it.
  return referenceResolution.y > 0.0f ? Screen::Height() / referenceResolution.y : 1.0f;
}

void Canvas::OnEnable() { LiveRegistry<Canvas>::Add(this); }
void Canvas::OnDisable() { LiveRegistry<Canvas>::Remove(this); }

namespace {

// The search starts at the parent. A nested canvas is already reached by the walk from its root,
// so counting it as a root would list its elements twice.
bool IsRoot(const Canvas& canvas) {
  for (const GameObject* o = canvas.Owner().Parent(); o != nullptr; o = o->Parent()) {
    if (o->GetComponent<Canvas>() != nullptr) return false;
  }
  return true;
}

// Alpha and blocking are passed by value, so a group affects its own subtree and not its siblings:
// 0.5 inside 0.5 gives 0.25. An inactive object ends the walk for everything below it.
void Collect(const GameObject& object, float alpha, bool blocks, float scale, std::vector<UiDrawItem>& out) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && group->IsActiveAndEnabled()) {
    alpha *= Clamp01(group->alpha);
    blocks = blocks && group->blocksRaycasts;
  }
  for (const auto& component : object.Components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (graphic == nullptr || !graphic->IsActiveAndEnabled()) continue;
    const RectTransform* rect = graphic->GetRectTransform();
    if (rect == nullptr) continue;
    out.push_back({graphic, rect->ScreenRect(), alpha, scale, blocks});
  }
  for (const auto& child : object.Children()) Collect(*child, alpha, blocks, scale, out);
}

}  // namespace

void CollectUiDrawList(std::vector<UiDrawItem>& out) {
  out.clear();
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : LiveRegistry<Canvas>::All()) {
    if (canvas->IsActiveAndEnabled() && !canvas->Owner().IsDestroyed() && IsRoot(*canvas)) canvases.push_back(canvas);
  }
  // The sort must be stable so that canvases with equal sortingOrder keep their registry order.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* canvas : canvases) Collect(canvas->Owner(), 1.0f, true, canvas->ScaleFactor(), out);
}

void Canvas::DrawAll(Painter& painter) {
  // Reused between frames: the interface is drawn every frame.
  static std::vector<UiDrawItem> items;
  CollectUiDrawList(items);
  // An element is left out when it lies off the screen even grown by its own size on every
  // side (text may run out of its rectangle): the pages of a swiped list beside the screen.
  auto offScreen = [](const Rect& r) {
    // For a width of 100, the element is skipped once x is below -200 or more than 100 past the
    // screen's right edge.
    return r.x + 2.0f * r.width < 0.0f || r.y + 2.0f * r.height < 0.0f || r.x - r.width > Screen::Width() ||
           r.y - r.height > Screen::Height();
  };
  for (const UiDrawItem& item : items) {
    // This skips painting only; a fully transparent element stays in the list and can still be hit
    // by the pointer.
    if (item.alpha <= 0.0f || offScreen(item.rect)) continue;
    item.graphic->Draw({painter, item.rect, item.alpha, item.scale});
  }
}

}  // namespace Kiln
