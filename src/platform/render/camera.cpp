/*
 * Builds a Camera2D projection from the object's transform and the current screen size on each
 * call, so a moved object or changed inset shows up without any update step. Conversions between
 * screen and world use View(), while DrawnView() adds drawOffset for drawing alone. OnEnable and
 * OnDisable keep the camera in the registry that Main() searches.
 */
#include "platform/render/camera.h"

#include "platform/render/live_registry.h"
#include "platform/render/screen.h"
#include "platform/scene/game_object.h"

namespace Kiln {

// drawOffset is left out, so a copy made during a shake starts at zero offset.
Camera::Camera(const Camera& other)
    : ComponentOf<Camera>(other),
      orthographicSize(other.orthographicSize),
      backgroundColor(other.backgroundColor),
      gradientBottom(other.gradientBottom),
      isMain(other.isMain) {}

Camera::~Camera() { LiveRegistry<Camera>::Remove(this); }

Camera* Camera::Main() {
  for (Camera* camera : LiveRegistry<Camera>::All()) {
    if (camera->isMain) return camera;
  }
  return nullptr;
}

namespace {

float ShownHeight() { return Screen::Height() - Screen::BottomInset(); }

}  // namespace

float Camera::Aspect() const { return Screen::Width() / ShownHeight(); }

// Scaling by the shown share keeps pixels per unit constant: size 5, height 1280 and inset 128
// give 4.5, and 1152 / 9 equals 1280 / 10.
float Camera::OrthographicHalfHeight() const { return orthographicSize * ShownHeight() / Screen::Height(); }

Camera2D Camera::View() const {
  Camera2D view({Screen::Width(), ShownHeight()}, OrthographicHalfHeight());
  view.SetPosition(GetTransform().Position().XY());
  return view;
}

Camera2D Camera::DrawnView() const {
  Camera2D view = View();
  view.SetPosition(GetTransform().Position().XY() + drawOffset);
  return view;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 world = View().ScreenToWorld(screen.XY());
  return {world, GetTransform().Position().z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec2 screen = View().WorldToScreen(world.XY());
  return {screen, world.z - GetTransform().Position().z};
}

void Camera::DrawBackground(Painter& painter) const {
  // Covers the full screen, including the inset strip that View() leaves out.
  Rect screen{0.0f, 0.0f, Screen::Width(), Screen::Height()};
  if (gradientBottom) {
    painter.VerticalGradient(screen, backgroundColor, *gradientBottom);
  } else {
    painter.FillRect(screen, backgroundColor);
  }
}

void Camera::OnEnable() { LiveRegistry<Camera>::Add(this); }
void Camera::OnDisable() { LiveRegistry<Camera>::Remove(this); }

}  // namespace Kiln
