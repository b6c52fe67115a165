#pragma once

namespace App::Water {

// A rectangle in the local units of the water object.
struct Bound {
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float left = 0.0f;

  bool operator==(const Bound&) const = default;
};

}  // namespace App::Water
