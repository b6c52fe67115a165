#pragma once

#include <string>

namespace Kiln {

// Physics layers by name, from the running physics system's layers.
class LayerMask {
 public:
  // The layer's index, or -1 when no layer has that name.
  static int NameToLayer(const std::string& name);
  // The layer's name ("" for an unnamed one); throws std::out_of_range outside 0..31.
  static std::string LayerToName(int layer);
};

}  // namespace Kiln
