/*
 * Finds the world rectangles that the level's interface covers and tells whether a collider
 * reaches into a given rectangle. CoveredAreas looks elements up by object name in the live scene,
 * so the interface must exist before the call, and maps their screen rectangles through the
 * camera. Overlaps then tests one rectangle against a circle or a turned box.
 */
#include "covered_area.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

#include "platform/physics/collider.h"
#include "platform/physics/physics_body.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace LevelTool {
namespace {

using Kiln::Rect;
using Kiln::Vec2;

// The track and the three stars share one name, so "star bar" comes back on four separate areas.
struct Piece {
  const char* element;
  const char* name;
};

// The level scene's interface elements over the play area, by the names its builders give them.
constexpr std::array<Piece, 8> kPieces{{
    {"PlayerScores", "score pill"},
    {"ProgressTrack", "star bar"},
    {"Star1", "star bar"},
    {"Star2", "star bar"},
    {"Star3", "star bar"},
    {"LevelNumber", "level label"},
    {"SettingsButton", "settings button"},
    {"PauseButton", "pause button"},
}};

Rect WorldRect(const Kiln::RectTransform& element, const Kiln::Camera& camera) {
  const Rect screen = element.ScreenRect();
  // Screen y grows downwards: the screen rectangle's top-left corner is the world's top-left.
  const Kiln::Vec3 topLeft = camera.ScreenToWorldPoint({screen.Min(), 0.0f});
  const Kiln::Vec3 bottomRight = camera.ScreenToWorldPoint({screen.Max(), 0.0f});
  // The origin is the bottom-left corner: top-left (-2, 5) and bottom-right (1, 4) give x -2, y 4,
  // width 3, height 1.
  return {topLeft.x, bottomRight.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y};
}

const Kiln::RectTransform* Element(const char* name) {
  Kiln::GameObject* object = Kiln::GameObject::Find(name);
  return object ? object->GetComponent<Kiln::RectTransform>() : nullptr;
}

// Projections of a shape and of the rectangle on an axis overlap by more than a rounding error.
bool OverlapOn(Vec2 axis, const std::array<Vec2, 4>& corners, const Rect& rect) {
  constexpr float kTouch = 1e-4f;
  float minA = std::numeric_limits<float>::max(), maxA = std::numeric_limits<float>::lowest();
  for (Vec2 c : corners) {
    minA = std::min(minA, Vec2::Dot(c, axis));
    maxA = std::max(maxA, Vec2::Dot(c, axis));
  }
  float minB = std::numeric_limits<float>::max(), maxB = std::numeric_limits<float>::lowest();
  for (Vec2 c : {rect.Min(), rect.Max(), Vec2(rect.x, rect.y + rect.height), Vec2(rect.x + rect.width, rect.y)}) {
    minB = std::min(minB, Vec2::Dot(c, axis));
    maxB = std::max(maxB, Vec2::Dot(c, axis));
  }
  // Spans 0 to 2 and 2 to 3 differ by 0, which is not above kTouch, so shapes that merely touch do
  // not overlap.
  return maxA - minB > kTouch && maxB - minA > kTouch;
}

}  // namespace

std::vector<CoveredArea> CoveredAreas(const Kiln::Camera& camera) {
  std::vector<CoveredArea> areas;
  for (const Piece& piece : kPieces) {
    const Kiln::RectTransform* element = Element(piece.element);
    // Throws instead of skipping, so a renamed element cannot silently drop out of the result.
    if (!element) throw std::runtime_error(std::string("the level's interface has no element \"") + piece.element + "\"");
    areas.push_back({piece.name, WorldRect(*element, camera)});
  }
  return areas;
}

bool Overlaps(const Kiln::Collider2D& collider, const Rect& world) {
  const Kiln::Collider* shape = collider.Shape();
  if (!shape) return false;
  const Kiln::ColliderDef& def = shape->Def();
  const Kiln::PhysicsBody& body = shape->Body();
  // The offset is in the body's frame and has to turn with it.
  const Vec2 centre = body.Position() + Kiln::Rotate(def.offset, body.Angle());
  if (def.shape == Kiln::ColliderShape::Circle) {
    const Vec2 nearest{std::clamp(centre.x, world.x, world.x + world.width),
                       std::clamp(centre.y, world.y, world.y + world.height)};
    // A centre inside the rectangle is its own nearest point, at distance 0. The strict comparison
    // leaves out a circle that just touches.
    return (centre - nearest).Length() < def.radius;
  }
  const float angle = body.Angle() + def.angle;
  const Vec2 along = Kiln::Rotate({0.5f * def.size.x, 0.0f}, angle);
  const Vec2 across = Kiln::Rotate({0.0f, 0.5f * def.size.y}, angle);
  const std::array<Vec2, 4> corners{centre - along - across, centre + along - across, centre + along + across,
                                    centre - along + across};
  // Separating axes: two rectangles are apart exactly when their projections leave a gap along a
  // side direction of either one, so these four axes suffice and one gap settles it.
  for (Vec2 axis : {Vec2(1.0f, 0.0f), Vec2(0.0f, 1.0f), along, across}) {
    if (!OverlapOn(axis, corners, world)) return false;
  }
  return true;
}

}  // namespace LevelTool
