/*
 * Maps between a y-up world and a y-down viewport with one scale for both axes, taken from the
 * viewport height. The constructor goes through the throwing setters, so neither stored size is
 * zero when the conversions divide by it. WorldToScreen and ScreenToWorld undo each other up to
 * rounding.
 */
#include "platform/render/camera_2d.h"

#include <stdexcept>
#include <string>

namespace Kiln {

Camera2D::Camera2D(Vec2 viewportSize, float orthographicSize) : _orthographicSize(5.0f), _viewportSize(720.0f, 1280.0f) {
  SetViewportSize(viewportSize);
  SetOrthographicSize(orthographicSize);
}

void Camera2D::SetOrthographicSize(float size) {
  // The negated test also catches NaN, for which size > 0 is false.
  if (!(size > 0.0f) || !std::isfinite(size)) {
    throw std::invalid_argument("camera orthographic size must be positive, got " + std::to_string(size));
  }
  _orthographicSize = size;
}

void Camera2D::SetViewportSize(Vec2 size) {
  if (!(size.x > 0.0f) || !(size.y > 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
    throw std::invalid_argument("camera viewport must be positive, got " + std::to_string(size.x) + "x" +
                                std::to_string(size.y));
  }
  _viewportSize = size;
}

Vec2 Camera2D::WorldToScreen(Vec2 world) const {
  float ppu = PixelsPerUnit();
  // With the default sizes ppu is 128, so a point one unit above the camera lands at y = 640 - 128
  // = 512.
  return {_viewportSize.x * 0.5f + (world.x - _position.x) * ppu, _viewportSize.y * 0.5f - (world.y - _position.y) * ppu};
}

Vec2 Camera2D::ScreenToWorld(Vec2 screen) const {
  float ppu = PixelsPerUnit();
  return {_position.x + (screen.x - _viewportSize.x * 0.5f) / ppu, _position.y - (screen.y - _viewportSize.y * 0.5f) / ppu};
}

Rect Camera2D::VisibleWorldRect() const {
  float halfHeight = _orthographicSize;
  float halfWidth = halfHeight * _viewportSize.x / _viewportSize.y;
  return {_position.x - halfWidth, _position.y - halfHeight, 2.0f * halfWidth, 2.0f * halfHeight};
}

}  // namespace Kiln
