#pragma once

#include <optional>

#include "platform/core/vector_math.h"
#include "platform/render/camera_2d.h"
#include "platform/render/color.h"
#include "platform/render/painter.h"
#include "platform/scene/component.h"

namespace Kiln {

// An orthographic camera that follows its object's position (rotation is ignored). It shows the
// world around that position over the logical screen (Screen::Size()) above its bottom inset: a
// covered strip takes height from the view, never width.
class Camera : public ComponentOf<Camera> {
 public:
  // Half the visible world height, in world units.
  float orthographicSize = 5.0f;
  // The background fill; with `gradientBottom` set, a vertical gradient from this colour at the
  // top to that one at the bottom.
  Color backgroundColor = Color::FromHex(0x1B2A49);
  std::optional<Color> gradientBottom;
  // Main() only considers cameras marked main.
  bool isMain = true;
  // Moves what is drawn (a shake, world units) and nothing else: the camera's position and the
  // conversions between screen and world keep to the transform.
  Vec2 drawOffset;

  Camera() = default;
  Camera(const Camera& other);
  ~Camera() override;

  // The first live camera marked main, in the order cameras went live; nullptr if there is none.
  static Camera* Main();

  // Of the shown part of the screen.
  float Aspect() const;
  // The half height shown: orthographicSize less what the bottom inset covers.
  float OrthographicHalfHeight() const;
  float OrthographicHalfWidth() const { return OrthographicHalfHeight() * Aspect(); }

  // Screen pixels (y down) to world units; z of the result is the camera's z plus `screen.z`.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // World units to screen pixels; z of the result is the point's distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The projection as it is now. Throws std::invalid_argument for a size that is not positive.
  Camera2D View() const;
  // The projection the world is drawn with: View() moved by drawOffset.
  Camera2D DrawnView() const;

  void DrawBackground(Painter& painter) const;
  // Whether the background covers the screen with opaque pixels.
  bool OpaqueBackground() const { return backgroundColor.a >= 1.0f && (!gradientBottom || gradientBottom->a >= 1.0f); }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Kiln
