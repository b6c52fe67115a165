#pragma once

#include <string>
#include <vector>

#include "platform/core/vector_math.h"
#include "platform/render/color.h"
#include "platform/render/rect.h"

namespace Kiln {

// Triangles in the local space of their object (z is ignored when drawing). `colors` is empty or
// holds one colour per vertex; `uv` likewise.
class Mesh {
 public:
  std::vector<Vec3> vertices;
  std::vector<Color> colors;
  std::vector<Vec2> uv;
  std::vector<int> triangles;  // index triplets

  void Clear();
  void RecalculateBounds();
  // The local box around the vertices, as of the last RecalculateBounds.
  const Rect& Bounds() const { return _bounds; }
  // Throws std::invalid_argument naming what is wrong (index out of range, a count that is not a
  // multiple of three, colours or uv not matching the vertices); `what` names the mesh.
  void Validate(const std::string& what) const;

 private:
  Rect _bounds;
};

}  // namespace Kiln
