#pragma once

#include "platform/core/vector_math.h"
#include "platform/render/rect.h"

namespace Kiln {

// An orthographic camera: the world is y-up in units, the screen is y-down in logical pixels.
// The orthographic size is half the visible world height; the camera's position is shown at the
// centre of the viewport.
class Camera2D {
 public:
  explicit Camera2D(Vec2 viewportSize = {720.0f, 1280.0f}, float orthographicSize = 5.0f);

  Vec2 Position() const { return _position; }
  void SetPosition(Vec2 position) { _position = position; }
  float OrthographicSize() const { return _orthographicSize; }
  // Throws std::invalid_argument unless the size is positive and finite.
  void SetOrthographicSize(float size);
  Vec2 ViewportSize() const { return _viewportSize; }
  // Throws std::invalid_argument unless both sides are positive and finite.
  void SetViewportSize(Vec2 size);

  float PixelsPerUnit() const { return _viewportSize.y / (2.0f * _orthographicSize); }
  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 screen) const;
  float WorldToScreenLength(float units) const { return units * PixelsPerUnit(); }
  // The world area the viewport shows; (x, y) is its bottom-left corner.
  Rect VisibleWorldRect() const;

 private:
  Vec2 _position;
  float _orthographicSize;
  Vec2 _viewportSize;
};

}  // namespace Kiln
