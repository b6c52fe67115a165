#include "platform/physics/buoyancy_area.h"

namespace Kiln {

SubmergedPart SubmergedCircle(Vec2 center, float radius, float surfaceLevel) {
  float depth = surfaceLevel - center.y;  // surface height above the centre
  if (depth <= -radius) return {};
  if (depth >= radius) return {kPi * radius * radius, center};
  // The wet part is the circular segment below a chord at distance d = -depth under the centre:
  // area r^2 acos(d / r) - d c, centroid 2 c^3 / (3 A) below the centre (c = half chord).
  float d = -depth;
  float halfChord = std::sqrt(radius * radius - d * d);
  float area = radius * radius * std::acos(d / radius) - d * halfChord;
  if (area <= 0.0f) return {};
  float drop = 2.0f * halfChord * halfChord * halfChord / (3.0f * area);
  return {area, {center.x, center.y - drop}};
}

}  // namespace Kiln
