#pragma once

#include "platform/core/vector_math.h"

namespace Kiln {

// Settings of a buoyant trigger (see Collider::EnableBuoyancy). Every step, each solid circle
// collider of a dynamic body inside the trigger gets, for the part of it below the surface:
// an upward force density x submerged area x |gravity| at the submerged centroid, a drag that
// slows its velocity at linearDrag per second scaled by the submerged fraction, and likewise an
// angular drag. The drags are rates, so small and large balls slow alike. Box colliders float
// no higher than they would in air: only circles get buoyancy.
struct BuoyancyArea {
  float density = 1.0f;
  float surfaceLevel = 0.0f;  // world y of the surface
  float linearDrag = 1.0f;
  float angularDrag = 1.0f;
};

struct SubmergedPart {
  float area = 0.0f;
  Vec2 centroid;  // meaningful only when area > 0
};

// The part of a circle below the horizontal line y = surfaceLevel.
SubmergedPart SubmergedCircle(Vec2 center, float radius, float surfaceLevel);

}  // namespace Kiln
