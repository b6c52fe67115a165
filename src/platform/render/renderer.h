#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/render/camera_2d.h"
#include "platform/render/painter.h"
#include "platform/render/rect.h"
#include "platform/scene/component.h"

namespace Kiln {

// What a renderer draws with: the painter and the main camera's projection this frame.
struct DrawContext {
  Painter& painter;
  const Camera2D& view;
  double time = 0.0;  // game time, for animated materials
};

// Where a renderer draws this frame, in logical pixels, and its look: renderers of one look drawn
// one after another go to the painter together. Look 0 is a look of its own.
struct ScreenFootprint {
  Rect bounds;
  uint64_t look = 0;
};

// Base of everything drawn in the world. Renderers are drawn by sorting layer, then by
// `sortingOrder`, then in the order they were created.
class Renderer : public Component {
 public:
  int sortingOrder = 0;

  ~Renderer() override;

  const std::string& SortingLayerName() const { return _sortingLayerName; }
  // An unknown layer is kept by name and drawn with "Default" (with a warning).
  void SetSortingLayerName(std::string name);
  int SortingLayerValue() const;
  uint64_t CreationIndex() const { return _creationIndex; }

  virtual void Draw(const DrawContext& context) = 0;
  // Where Draw would draw under `view`; nothing when the renderer cannot tell (it may draw
  // anywhere, and is always drawn).
  virtual std::optional<ScreenFootprint> Footprint(const Camera2D& view) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Renderer();
  Renderer(const Renderer& other);

 private:
  std::string _sortingLayerName = "Default";
  uint64_t _creationIndex;
};

}  // namespace Kiln
