/*
 * Maintains a mesh's cached box and checks that its arrays fit together. The arrays are public and
 * edits to them trigger nothing, so RecalculateBounds() has to follow a change of vertices, and
 * Validate() has to run again before changed indices are relied on.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <stdexcept>

namespace Kiln {

void Mesh::Clear() {
  vertices.clear();
  colors.clear();
  uv.clear();
  triangles.clear();
  _bounds = {};
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    _bounds = {};
    return;
  }
  // Starting from the first vertex rather than zero keeps the origin out of the box: (2, 3) and
  // (5, 4) give {2, 3, 3, 1}.
  Vec2 lo = vertices.front().XY(), hi = lo;
  for (const Vec3& v : vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
  }
  _bounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Mesh::Validate(const std::string& what) const {
  // A signed count lets negative indices be compared correctly; with 4 vertices, 0 to 3 pass.
  const auto count = static_cast<int>(vertices.size());
  if (triangles.size() % 3 != 0) {
    throw std::invalid_argument(what + ": " + std::to_string(triangles.size()) +
                                " triangle indices is not a multiple of three");
  }
  for (size_t i = 0; i < triangles.size(); ++i) {
    if (triangles[i] < 0 || triangles[i] >= count) {
      throw std::invalid_argument(what + ": triangle index " + std::to_string(triangles[i]) + " at " +
                                  std::to_string(i) + " is outside the " + std::to_string(count) + " vertices");
    }
  }
  if (!colors.empty() && colors.size() != vertices.size()) {
    throw std::invalid_argument(what + ": " + std::to_string(colors.size()) + " colours for " +
                                std::to_string(count) + " vertices");
  }
  if (!uv.empty() && uv.size() != vertices.size()) {
    throw std::invalid_argument(what + ": " + std::to_string(uv.size()) + " uv for " + std::to_string(count) +
                                " vertices");
  }
}

}  // namespace Kiln
