#pragma once

namespace Kiln {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

// The eased share of the way at time share `t` (clamped to 0..1); 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

}  // namespace Kiln
