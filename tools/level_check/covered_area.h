#pragma once

#include <string>
#include <vector>

#include "platform/physics/collider_2d.h"
#include "platform/render/rect.h"

namespace Kiln {
class Camera;
}

namespace LevelTool {

// A piece of the level's interface and the world rectangle it covers in the camera's view
// (y up; (x, y) its bottom-left corner).
struct CoveredArea {
  std::string piece;
  Kiln::Rect world;
};

// What the interface of the loaded level scene covers of the world, read from its live canvas
// elements: score pill, star bar, level label, settings and pause buttons. A banner covers no
// world: the view leaves its height out.
std::vector<CoveredArea> CoveredAreas(const Kiln::Camera& camera);

// The collider's own shape (a rotated box or a circle, not its bounding box) overlaps the
// rectangle; shapes that only touch its edge do not.
bool Overlaps(const Kiln::Collider2D& collider, const Kiln::Rect& world);

}  // namespace LevelTool
